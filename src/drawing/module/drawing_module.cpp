// The entry of zr-drawing.so, the one symbol the module shows: the program
// finds the drawing table through it (program/drawing_loader.cpp). Only C
// types cross it.
#include "drawing/drawing_table.h"

extern "C" __attribute__((visibility("default"))) const zr_drawing_module* zr_drawing_table();

const zr_drawing_module* zr_drawing_table() { return &zr::DrawingModule(); }
