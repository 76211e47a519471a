/*
 * Writes the picture as SVG text, appending to one string in the order of the calls. The
 * constructor writes the header and the shared gradients and pattern, the drawing calls add
 * elements, and Finish closes the document and gives the string away. SVG paints in document
 * order, so later calls cover earlier ones. Clips and records are both open groups, so their begin
 * and end calls must nest properly.
 */
#include "pictures/picture_svg.h"

#include <cmath>
#include <cstdio>

namespace zr {

SvgCanvas::SvgCanvas(double width, double height, const std::string& title) {
  out_.reserve(1 << 20);
  out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
  out_ += " width=\"";
  // Page size and viewBox get the same numbers, which makes one drawing unit one point.
  Number(width);
  out_ += "pt\" height=\"";
  Number(height);
  out_ += "pt\" viewBox=\"0 0 ";
  Number(width);
  out_ += ' ';
  Number(height);
  // Blanks inside names are kept as they are.
  out_ +=
      "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" xml:space=\"preserve\" style=\"white-space:pre\">\n<title>";
  Escaped(title);
  // The gradients scale with the shape they fill, so one serves zones of any width; the pattern
  // uses drawing units, so its stripes stay equally thick.
  out_ +=
      "</title>\n<defs>\n"
      "<linearGradient id=\"lighter-left\" x1=\"0\" x2=\"1\" y1=\"0\" y2=\"0\">"
      "<stop offset=\"0\" stop-color=\"#FFFFFF\" stop-opacity=\"0.8\"/>"
      "<stop offset=\"1\" stop-color=\"#FFFFFF\" stop-opacity=\"0\"/></linearGradient>\n"
      "<linearGradient id=\"lighter-right\" x1=\"1\" x2=\"0\" y1=\"0\" y2=\"0\">"
      "<stop offset=\"0\" stop-color=\"#FFFFFF\" stop-opacity=\"0.8\"/>"
      "<stop offset=\"1\" stop-color=\"#FFFFFF\" stop-opacity=\"0\"/></linearGradient>\n"
      "<pattern id=\"hatched\" width=\"3\" height=\"3\" patternUnits=\"userSpaceOnUse\" "
      "patternTransform=\"rotate(45)\">"
      "<rect width=\"1.4\" height=\"3\" fill=\"#FFFFFF\" fill-opacity=\"0.75\"/></pattern>\n"
      "</defs>\n";
}

// Closes a clip that is still open, but not an open record. The text is moved out, so the canvas
// is finished after this call.
std::string SvgCanvas::Finish() {
  if (clipped_) out_ += "</g>\n";
  clipped_ = false;
  out_ += "</svg>\n";
  return std::move(out_);
}

void SvgCanvas::Number(double value) {
  // Two decimals are a hundredth of a point; trailing zeros are left out.
  char text[32];
  // A value that is not finite is written as 0, since "nan" or "inf" is no SVG number. Trimming
  // stops at the point, so 100.00 becomes 100 and 12.50 becomes 12.5.
  int n = std::snprintf(text, sizeof text, "%.2f", std::isfinite(value) ? value : 0.0);
  while (n > 0 && text[n - 1] == '0') --n;
  if (n > 0 && text[n - 1] == '.') --n;
  // A tiny negative such as -0.004 prints as -0.00 and is trimmed to -0; this makes it a plain 0.
  if (n == 2 && text[0] == '-' && text[1] == '0') {
    text[0] = '0';
    n = 1;
  }
  out_.append(text, static_cast<size_t>(n));
}

void SvgCanvas::Attribute(const char* name, double value) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  Number(value);
  out_ += '"';
}

void SvgCanvas::Place(double x, double y, double w, double h) {
  Attribute("x", x);
  Attribute("y", y);
  Attribute("width", w);
  Attribute("height", h);
}

// Works byte by byte on UTF-8, because the bytes of a multibyte character are all 128 or above and
// match none of these cases.
void SvgCanvas::Escaped(std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out_ += "&amp;"; break;
      case '<': out_ += "&lt;"; break;
      case '>': out_ += "&gt;"; break;
      case '"': out_ += "&quot;"; break;
      default: out_ += c;
    }
  }
}

void SvgCanvas::Rect(double x, double y, double w, double h, Rgb fill) {
  out_ += "<rect";
  Place(x, y, w, h);
  out_ += " fill=\"" + HexColor(fill) + "\"/>\n";
}

void SvgCanvas::Bar(double x, double y, double w, double h, const BarLook& look) {
  out_ += "<rect class=\"bar\"";
  Place(x, y, w, h);
  Outlined(look);
}

// Ends the element that Bar or Diamond began, so every other attribute must be written before it.
void SvgCanvas::Outlined(const BarLook& look) {
  out_ += " fill=\"" + HexColor(look.fill) + "\" stroke=\"" + HexColor(look.outline) + '"';
  Attribute("stroke-width", look.outlineWidth);
  out_ += "/>\n";
}

void SvgCanvas::Diamond(double cx, double cy, double half, const BarLook& look) {
  out_ += "<polygon class=\"bar\" points=\"";
  // Corners run top, right, bottom, left, as y grows downwards.
  const double xs[] = {cx, cx + half, cx, cx - half};
  const double ys[] = {cy - half, cy, cy + half, cy};
  for (int k = 0; k < 4; ++k) {
    if (k > 0) out_ += ' ';
    Number(xs[k]);
    out_ += ',';
    Number(ys[k]);
  }
  out_ += '"';
  Outlined(look);
}

void SvgCanvas::BarEndOverlay(double x, double y, double w, double h, BarEnd end, Side side, Rgb) {
  // White laid over the bar: the same as the lightened colour of the PDF and
  // the PNG, with one gradient and one pattern for every colour.
  if (end == BarEnd::Solid) return;
  out_ += end == BarEnd::Hatched ? "<rect class=\"reign\"" : "<rect class=\"approximate\"";
  Place(x, y, w, h);
  if (end == BarEnd::Hatched) {
    out_ += " fill=\"url(#hatched)\"/>\n";
  } else {
    // Each gradient is whitest at the bar's outer end and fades to nothing towards the middle, so
    // the side decides which one fits.
    out_ += side == Side::Left ? " fill=\"url(#lighter-left)\"/>\n" : " fill=\"url(#lighter-right)\"/>\n";
  }
}

void SvgCanvas::Line(double x0, double y0, double x1, double y1, Rgb color, double width) {
  out_ += "<line";
  Attribute("x1", x0);
  Attribute("y1", y0);
  Attribute("x2", x1);
  Attribute("y2", y1);
  out_ += " stroke=\"" + HexColor(color) + "\"";
  Attribute("stroke-width", width);
  out_ += "/>\n";
}

void SvgCanvas::Text(double x, double baseline, std::string_view utf8, FontSpec font, Rgb color, Anchor anchor) {
  out_ += "<text";
  Attribute("x", x);
  Attribute("y", baseline);
  Attribute("font-size", font.size);
  if (font.bold) out_ += " font-weight=\"bold\"";
  // Any other anchor writes no attribute, as SVG starts text at x by default.
  if (anchor == Anchor::Middle) out_ += " text-anchor=\"middle\"";
  if (anchor == Anchor::End) out_ += " text-anchor=\"end\"";
  out_ += " fill=\"" + HexColor(color) + "\">";
  Escaped(utf8);
  out_ += "</text>\n";
}

// Clips replace each other instead of nesting. The counter gives each one its own id, clip1, clip2
// and so on, which url(#...) needs to find the right one.
void SvgCanvas::Clip(double x, double y, double w, double h) {
  if (clipped_) Unclip();
  const std::string id = "clip" + std::to_string(++clips_);
  out_ += "<clipPath id=\"" + id + "\"><rect";
  Place(x, y, w, h);
  out_ += "/></clipPath>\n<g clip-path=\"url(#" + id + ")\">\n";
  clipped_ = true;
}

void SvgCanvas::Unclip() {
  if (!clipped_) return;
  out_ += "</g>\n";
  clipped_ = false;
}

// The kind is part of the id because people and events are both numbered from 1: person-1 and
// event-1 can stand in one document. Viewers commonly show the title as a tooltip.
void SvgCanvas::BeginRecord(const PictureItem& item, std::string_view tooltip) {
  const char* kind = item.person ? "person" : "event";
  out_ += "<g class=\"";
  out_ += kind;
  out_ += "\" id=\"";
  out_ += kind;
  out_ += '-' + std::to_string(item.number) + "\"><title>";
  Escaped(tooltip);
  out_ += "</title>\n";
}

// Closes the innermost group, so a clip opened within the record must be closed first.
void SvgCanvas::EndRecord() { out_ += "</g>\n"; }

}  // namespace zr
