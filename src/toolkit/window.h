// Framed pop-up windows. A window saves the cells beneath it when it opens and
// puts them back when it closes (its destructor), so it lives for one use.
#pragma once
#include <string>
#include <string_view>

#include "toolkit/colors.h"
#include "toolkit/ui.h"

namespace tk {

enum class Frame {
  None,
  Single,     // ┌─┐ │ └─┘
  Double,     // ╔═╗ ║ ╚═╝
  MenuStyle,  // ╒═╕ │ ╘═╛: single vertical, double horizontal lines
};

enum class Shadow {
  None,
  SeeThrough,  // the cells right of and below the frame are darkened, text showing
  Solid,       // a column of full blocks on the right, upper-half blocks below
};

struct WindowSetup {
  Rect interior;  // the frame lies one row and one column outside it
  const ColorSet* colors = &PromptColors;
  Frame frame = Frame::Single;
  Shadow shadow = Shadow::None;
  int explodeMs = 0;  // the exploding effect's milliseconds per stage; 0 for none
  std::string title;  // centred in the top border
  bool clearOnOpen = true;
  bool restoreBeneath = true;
};

// Draws a frame around `interior` in `attr`, with `title` centred in the top line.
void DrawFrame(CellGrid& cells, const Rect& interior, Frame frame, uint8_t attr,
               std::string_view title = {}, uint8_t titleAttr = 0);

class Window {
 public:
  Window(Ui& ui, WindowSetup setup);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Ui& ui() { return ui_; }
  const Rect& Interior() const { return setup_.interior; }
  const WindowSetup& Setup() const { return setup_; }
  uint8_t TextAttr() const { return ui_.Attr(setup_.colors->text); }
  uint8_t Attr(ColorPair ColorSet::*part) const { return ui_.Attr(setup_.colors->*part); }

  // Writes at a position inside the window, counted from 1; text beyond the
  // interior's right edge is dropped.
  void Write(int col, int row, std::string_view text) { Write(col, row, text, TextAttr()); }
  void Write(int col, int row, std::string_view text, uint8_t attr);
  void Clear();
  void Redraw();  // frame, title and shadow again

  // Closes now instead of at destruction; closing twice does nothing.
  // Without `effect`, at once, with no imploding stages.
  void Close(bool effect = true);

 private:
  Rect Covered() const;  // frame plus shadow
  void DrawShadow();
  void DrawStage(int stage, int stages);
  int Stages() const;

  Ui& ui_;
  WindowSetup setup_;
  CellGrid beneath_;
  bool open_ = false;
};

}  // namespace tk
