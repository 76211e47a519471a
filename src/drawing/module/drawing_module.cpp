// The entry of zr-drawing.so, the one symbol the module shows: the program
// finds the drawing functions through it (export/drawing_loader.cpp).
#include "drawing/drawing_table.h"

extern "C" __attribute__((visibility("default"))) const zr::DrawingFunctions* zr_drawing_functions();

const zr::DrawingFunctions* zr_drawing_functions() { return &zr::DrawingTable(); }
