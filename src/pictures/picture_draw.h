// Draws a laid-out timeline on a canvas: the title, the legend, the year axis
// and the rows of bars that one view shows.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "pictures/picture_canvas.h"
#include "pictures/picture_layout.h"

namespace zr {

// One view of a layout: the whole picture, or one page of the PDF.
struct PictureView {
  double width = 0;  // of the surface, in points
  double height = 0;
  double chartLeft = 0;  // the part of the chart shown, in chart x
  double chartRight = 0;
  size_t firstRow = 0;  // the rows shown
  size_t endRow = 0;
  std::string title;      // file name and date
  std::string pageLabel;  // "page 3 of 12", empty for a single picture
  bool bottomAxis = false;
  // Only what lies between these heights needs drawing (a strip of a PNG).
  double visibleTop = -1e12;
  double visibleBottom = 1e12;
};

// The legend, placed once for every view of a layout.
struct PlacedLegend {
  std::vector<LegendPiece> pieces;
  int lines = 0;
};

// Height of everything above the rows: margin, title, legend and axis.
double HeaderHeight(int legendLines);
// Height of everything below the rows.
double FooterHeight(bool bottomAxis);

void DrawView(const PictureLayout& layout, const PlacedLegend& legend, const PictureView& view, Canvas& canvas);

}  // namespace zr
