/*
 * Encodes RGB rows into a PNG held in a string, through libpng's write callbacks. The constructor
 * writes the header, WriteRow must then be called once per row from the top, and Finish closes the
 * image. The first failure clears ok_, after which the later calls return false at once.
 */
#include "drawing/png_stream.h"

#include <cmath>
#include <csetjmp>

namespace zr {
namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Nothing to flush in memory, but a null callback would make libpng use its own, which expects a
// FILE.
void NoFlush(png_structp) {}

// libpng reports a failure by a long jump back to the setjmp of the call that
// failed; those calls hold no object that needs destroying.
void Quiet(png_structp, png_const_charp) {}

}  // namespace

PngStream::PngStream(uint32_t width, uint32_t height, double dpi) {
  png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Quiet, Quiet);
  if (png_) info_ = png_create_info_struct(png_);
  ok_ = png_ && info_ && Start(width, height, dpi);
}

PngStream::~PngStream() {
  if (png_) png_destroy_write_struct(&png_, info_ ? &info_ : nullptr);
}

bool PngStream::Start(uint32_t width, uint32_t height, double dpi) {
  if (setjmp(png_jmpbuf(png_))) return false;
  png_set_write_fn(png_, &bytes_, AppendBytes, NoFlush);
  png_set_IHDR(png_, info_, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // PNG stores pixels per metre: 300 dpi becomes 11811.
  const auto perMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
  png_set_pHYs(png_, info_, perMetre, perMetre, PNG_RESOLUTION_METER);
  png_write_info(png_, info_);
  return true;
}

bool PngStream::WriteRow(const uint8_t* rgb) {
  if (!ok_) return false;
  // Set anew in each method, because a jump target dies when the function that set it returns.
  if (setjmp(png_jmpbuf(png_))) return ok_ = false;
  png_write_row(png_, rgb);
  return true;
}

bool PngStream::Finish() {
  if (!ok_) return false;
  if (setjmp(png_jmpbuf(png_))) return ok_ = false;
  png_write_end(png_, nullptr);
  return true;
}

}  // namespace zr
