// The program's drawing functions: zr-drawing.so, loaded when the program
// first draws. It is looked for in one folder only, fixed when the program
// was built (the build folder) or made for installing (PREFIX/lib/zr), never
// in one found at run time. Before it is loaded, its path must pass the rule
// for trusted paths and the file must have the size and the SHA-256 the
// build recorded (module_trust.h); it is then loaded from the very file
// that was checked.
#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "pictures/drawing.h"
#include "program/module_trust.h"
#include "zr_module_record.h"  // written by the build: kDrawingModuleSize, kDrawingModuleSha256

#ifndef ZR_DRAWING_FOLDER
#error "ZR_DRAWING_FOLDER names the folder of the drawing module"
#endif

namespace zr {
namespace {

constexpr const char* kModuleName = "zr-drawing.so";

struct LoadedDrawing {
  const zr_drawing_module* functions = nullptr;
  std::string error;
};

LoadedDrawing LoadDrawing() {
  const std::string path = std::string(ZR_DRAWING_FOLDER) + "/" + kModuleName;
  CheckedModule checked = OpenTrustedModule(path, ::geteuid(), {kDrawingModuleSize, kDrawingModuleSha256});
  if (checked.fd < 0) return {nullptr, checked.error};
  // The file checked, through its descriptor: a file put in its place since
  // is not what is loaded. Kept loaded for the rest of the run: the fonts
  // and caches it sets up live as long as the program.
  const std::string opened = "/proc/self/fd/" + std::to_string(checked.fd);
  void* module = ::dlopen(::access(opened.c_str(), R_OK) == 0 ? opened.c_str() : path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ::close(checked.fd);
  if (!module) {
    const char* why = ::dlerror();
    return {nullptr, path + ": cannot be loaded" + (why ? std::string(": ") + why : std::string())};
  }
  const auto entry = reinterpret_cast<zr_drawing_entry>(::dlsym(module, ZR_DRAWING_ENTRY));
  const zr_drawing_module* functions = entry ? entry() : nullptr;
  if (!functions || functions->interface_number != ZR_DRAWING_INTERFACE || !functions->draw) {
    return {nullptr, path + " belongs to another build of zr"};
  }
  return {functions, {}};
}

}  // namespace

const zr_drawing_module* Drawing(std::string& error) {
  static const LoadedDrawing loaded = LoadDrawing();
  if (!loaded.functions) error = loaded.error;
  return loaded.functions;
}

}  // namespace zr
