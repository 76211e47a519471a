/* The interface of the drawing module zr-drawing.so, in C: nothing but C
   types crosses it, so the program and the module need not share a C++
   runtime (the program links its own, the module uses the system's). A
   request goes in as bytes (pictures/drawing_request.h writes and reads
   them) and the drawing comes back as bytes through a function of the
   program's. This header compiles as C, which the packaging check makes
   sure of. */
#ifndef ZR_PICTURES_DRAWING_MODULE_ABI_H
#define ZR_PICTURES_DRAWING_MODULE_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Changes whenever the table or the bytes of a request change, so that a
   module of another build is refused instead of misread. */
#define ZR_DRAWING_INTERFACE 2u

/* The one symbol the module shows. */
#define ZR_DRAWING_ENTRY "zr_drawing_table"

/* Takes bytes the module gives back; `context` is the caller's. */
typedef void (*zr_drawing_sink)(void* context, const char* bytes, size_t size);

struct zr_drawing_module {
  uint32_t interface_number; /* ZR_DRAWING_INTERFACE */
  /* Draws what `request` asks for. Returns 1 with the drawing's bytes given
     to `sink`, or 0 with a message saying why given to it instead. Never
     throws and never keeps a pointer it was given. */
  int (*draw)(const char* request, size_t size, zr_drawing_sink sink, void* context);
};

typedef const struct zr_drawing_module* (*zr_drawing_entry)(void);

#ifdef __cplusplus
}
#endif

#endif
