/*
 * Draws pop-up windows straight into the shared cell grid and puts back what they covered. Opening
 * copies the whole grid, may play growing stages, then clears the interior and draws frame, title
 * and shadow; closing copies the covered rectangle back. Since a window restores the cells as they
 * were when it opened, overlapping windows have to close in reverse order. Outside the effect's
 * stages the caller shows the screen.
 */
#include "toolkit/window.h"

#include <algorithm>

#include "text/cp437.h"

namespace tk {
namespace {

// GlyphsOf fills this by position, and the fields share one type, so a changed order here compiles
// but draws wrong corners.
struct FrameGlyphs {
  uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

FrameGlyphs GlyphsOf(Frame frame) {
  using namespace zr::glyph;
  switch (frame) {
    case Frame::Double:
      return {kDoubleDownRight, kDoubleDownLeft, kDoubleUpRight, kDoubleUpLeft, kDoubleHorizontal,
              kDoubleVertical};
    case Frame::MenuStyle:
      return {kDownSingleRightDouble, kDownSingleLeftDouble, kUpSingleRightDouble, kUpSingleLeftDouble,
              kDoubleHorizontal, kLightVertical};
    case Frame::Single:
    case Frame::None:
      break;
  }
  return {kLightDownRight, kLightDownLeft, kLightUpRight, kLightUpLeft, kLightHorizontal, kLightVertical};
}

}  // namespace

void DrawFrame(CellGrid& cells, const Rect& interior, Frame frame, uint8_t attr, std::string_view title,
               uint8_t titleAttr) {
  if (frame == Frame::None) return;
  const FrameGlyphs g = GlyphsOf(frame);
  const Rect outer = interior.Grown(1);
  cells.Set(outer.left, outer.top, {g.topLeft, attr});
  cells.Set(outer.right, outer.top, {g.topRight, attr});
  cells.Set(outer.left, outer.bottom, {g.bottomLeft, attr});
  cells.Set(outer.right, outer.bottom, {g.bottomRight, attr});
  cells.WriteRepeated(interior.left, outer.top, g.horizontal, interior.Width(), attr);
  cells.WriteRepeated(interior.left, outer.bottom, g.horizontal, interior.Width(), attr);
  for (int row = interior.top; row <= interior.bottom; ++row) {
    cells.Set(outer.left, row, {g.vertical, attr});
    cells.Set(outer.right, row, {g.vertical, attr});
  }
  if (!title.empty()) {
    const int width = outer.Width();
    // The corners are kept: in a frame 31 wide a title of 40 is cut to 29 and starts at outer.left
    // + 1, while one of 4 starts at outer.left + 13.
    const int len = static_cast<int>(std::min<size_t>(title.size(), static_cast<size_t>(std::max(width - 2, 0))));
    const int col = outer.left + (width - len) / 2;
    cells.Write(col, outer.top, title.substr(0, static_cast<size_t>(len)), titleAttr ? titleAttr : attr);
  }
}

Window::Window(Ui& ui, WindowSetup setup) : ui_(ui), setup_(std::move(setup)), beneath_(ui.cells()) {
  open_ = true;
  if (setup_.explodeMs > 0) {
    const int stages = Stages();
    for (int stage = 1; stage < stages; ++stage) {
      DrawStage(stage, stages);
      ui_.Show();
      ui_.Delay(setup_.explodeMs);
    }
    const Rect covered = Covered();
    // The stages drew over the interior, which Redraw leaves alone; with clearOnOpen off it must
    // show the old cells again.
    if (setup_.restoreBeneath) ui_.cells().CopyFrom(beneath_, covered.left, covered.top, covered, Cell{});
  }
  if (setup_.clearOnOpen) Clear();
  Redraw();
}

Window::~Window() { Close(); }

void Window::Close(bool effect) {
  if (!open_) return;
  // Marked first, so the destructor after an explicit Close does nothing; a second restore would
  // wipe out whatever was drawn there since.
  open_ = false;
  if (!setup_.restoreBeneath) return;
  const Rect covered = Covered();
  if (effect && setup_.explodeMs > 0) {
    const int stages = Stages();
    for (int stage = stages - 1; stage >= 1; --stage) {
      ui_.cells().CopyFrom(beneath_, covered.left, covered.top, covered, Cell{});
      DrawStage(stage, stages);
      ui_.Show();
      ui_.Delay(setup_.explodeMs);
    }
  }
  ui_.cells().CopyFrom(beneath_, covered.left, covered.top, covered, Cell{});
}

// Stages grow with the window's smaller side, so a one-line message opens in
// two steps and a tall list in a handful.
int Window::Stages() const {
  const Rect outer = setup_.interior.Grown(1);
  // One interior row makes an outer height of 3 and so 3 stages: the loops draw 1 and 2, and the
  // full window stands for the third.
  return (std::min(outer.Width(), outer.Height()) + 1) / 2 + 1;
}

void Window::DrawStage(int stage, int stages) {
  const Rect outer = setup_.interior.Grown(1);
  const int cx = (outer.left + outer.right) / 2, cy = (outer.top + outer.bottom) / 2;
  // Each edge moves from the centre towards its final place: for outer columns 27 to 57 the centre
  // is 42, and stage 1 of 3 spans 37 to 47.
  Rect box{cx - (cx - outer.left) * stage / stages, cy - (cy - outer.top) * stage / stages,
           cx + (outer.right - cx) * stage / stages, cy + (outer.bottom - cy) * stage / stages};
  box.right = std::max(box.right, box.left + 1);
  box.bottom = std::max(box.bottom, box.top + 1);
  const Rect inner{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  if (inner.Width() > 0 && inner.Height() > 0) ui_.cells().FillRect(inner, Cell{' ', TextAttr()});
  DrawFrame(ui_.cells(), inner, setup_.frame == Frame::None ? Frame::Single : setup_.frame,
            ui_.Attr(setup_.colors->frame));
}

// Has to reach as far as DrawShadow paints, or closing would leave shadow behind: a framed
// interior of columns 28 to 56 with a see-through shadow covers 27 to 59.
Rect Window::Covered() const {
  Rect r = setup_.frame == Frame::None ? setup_.interior : setup_.interior.Grown(1);
  if (setup_.shadow == Shadow::SeeThrough) {
    r.right += 2;
    r.bottom += 1;
  } else if (setup_.shadow == Shadow::Solid) {
    r.right += 1;
    r.bottom += 1;
  }
  return r;
}

void Window::Write(int col, int row, std::string_view text, uint8_t attr) {
  const Rect& in = setup_.interior;
  // The column test also keeps the unsigned `room` below from wrapping.
  if (row < 1 || row > in.Height() || col > in.Width()) return;
  int start = col;
  if (start < 1) {
    // Text starting left of the interior loses its overhang: at column -1 two characters go and
    // the third lands in column 1.
    const size_t skip = static_cast<size_t>(1 - start);
    if (skip >= text.size()) return;
    text.remove_prefix(skip);
    start = 1;
  }
  const size_t room = static_cast<size_t>(in.Width()) - static_cast<size_t>(start) + 1;
  ui_.cells().Write(in.left + start - 1, in.top + row - 1, text.substr(0, room), attr);
}

void Window::Clear() { ui_.cells().FillRect(setup_.interior, Cell{' ', TextAttr()}); }

void Window::Redraw() {
  DrawFrame(ui_.cells(), setup_.interior, setup_.frame, ui_.Attr(setup_.colors->frame), setup_.title,
            ui_.Attr(setup_.colors->title));
  DrawShadow();
}

void Window::DrawShadow() {
  if (setup_.shadow == Shadow::None) return;
  CellGrid& cells = ui_.cells();
  const Rect outer = setup_.frame == Frame::None ? setup_.interior : setup_.interior.Grown(1);
  const uint8_t attr = ui_.Monochrome() ? 0x07 : kShadowAttr;
  if (setup_.shadow == Shadow::SeeThrough) {
    for (int row = outer.top + 1; row <= outer.bottom + 1; ++row) {
      cells.SetAttr(outer.right + 1, row, attr);
      cells.SetAttr(outer.right + 2, row, attr);
    }
    for (int col = outer.left + 2; col <= outer.right + 2; ++col) cells.SetAttr(col, outer.bottom + 1, attr);
    return;
  }
  // The column stops at the frame's last row because the half blocks below take the corner.
  for (int row = outer.top + 1; row <= outer.bottom; ++row) cells.Set(outer.right + 1, row, {zr::glyph::kFullBlock, attr});
  for (int col = outer.left + 1; col <= outer.right + 1; ++col)
    cells.Set(col, outer.bottom + 1, {zr::glyph::kUpperHalfBlock, attr});
}

}  // namespace tk
