// A PNG written row by row into a string, so a large picture never has to be
// held whole as pixels: the caller renders it in strips.
#pragma once
#include <png.h>

#include <cstdint>
#include <string>

namespace zr {

class PngStream {
 public:
  PngStream(uint32_t width, uint32_t height, double dpi);
  ~PngStream();
  PngStream(const PngStream&) = delete;
  PngStream& operator=(const PngStream&) = delete;

  // False once libpng has reported a failure.
  bool ok() const { return ok_; }
  // One row of width x 3 bytes, red green blue.
  bool WriteRow(const uint8_t* rgb);
  // Ends the image; the bytes are then complete.
  bool Finish();
  std::string& Bytes() { return bytes_; }

 private:
  bool Start(uint32_t width, uint32_t height, double dpi);

  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  std::string bytes_;
  bool ok_ = false;
};

}  // namespace zr
