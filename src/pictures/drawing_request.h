// What the program asks the drawing module for, as bytes: a picture of a
// dataset (the dataset as its .zr1 bytes, the options, the format), or
// printed pages as a PDF. Both sides are built from this code; the module
// reads a request back with ReadDrawingRequest.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/dataset.h"
#include "pictures/paper.h"
#include "pictures/picture_options.h"
#include "printer/printed_text.h"

namespace zr {

std::string PictureRequest(const Dataset& dataset, const PictureOptions& options, PictureFormat format);
std::string PagesRequest(const std::vector<PrintedPage>& pages, Paper paper);

struct DrawingRequest {
  enum class Kind { Picture, Pages };
  Kind kind = Kind::Picture;
  std::unique_ptr<Dataset> dataset;  // a picture's
  PictureOptions options;
  PictureFormat format = PictureFormat::Svg;
  std::vector<PrintedPage> pages;  // printed pages'
  Paper paper = Paper::A4;
};

// False, with `error` set, for bytes that are no request of this build.
bool ReadDrawingRequest(std::string_view bytes, DrawingRequest& request, std::string& error);

}  // namespace zr
