/*
 * Edits a single line in a blocking loop that repaints, reads one input and applies it until a key
 * ends the edit. The text, the cursor and the scroll offset live in an object built for one call,
 * so nothing carries over between edits. Both entry points share that loop, and one of them drops
 * the ending key.
 */
#include "toolkit/line_editor.h"

#include <algorithm>

namespace tk {
namespace {

class LineEditor {
 public:
  // `setup` is kept by reference and must outlive the editor. `text_` is declared before
  // `cursor_`, so the cursor can start at the end of the already shortened text.
  LineEditor(Ui& ui, const LineEditorSetup& setup)
      : ui_(ui), setup_(setup), text_(setup.initial.substr(0, setup.maxLength)), cursor_(text_.size()) {}

  LineEdit Run() {
    const TextCursor before = ui_.screen().cursor;
    ui_.cells().Write(setup_.at.col, setup_.at.row, setup_.label, setup_.labelAttr);
    LineEdit result;
    for (;;) {
      Paint();
      const Input in = ui_.ReadTypedInput();
      if (in.kind == InputKind::Untypable) {  // the line cannot hold it
        ui_.Beep();
        continue;
      }
      if (in.kind != InputKind::Key) continue;
      if (in.key == key::Enter) {
        result = {text_, in.key};
        break;
      }
      // Tested before `OnKey`, so a listed key never edits. The text stays unset, which differs
      // from Enter on an empty line.
      if (in.key == key::Esc || std::find(setup_.leaveKeys.begin(), setup_.leaveKeys.end(), in.key) != setup_.leaveKeys.end()) {
        result.key = in.key;
        break;
      }
      OnKey(in);
    }
    ui_.screen().cursor = before;
    return result;
  }

 private:
  int FieldColumn() const { return setup_.at.col + static_cast<int>(setup_.label.size()); }
  // At least 1, so `width - 1` in `Paint` cannot wrap around.
  size_t Width() const { return static_cast<size_t>(std::max(setup_.fieldWidth, 1)); }

  void OnKey(const Input& in) {
    switch (in.key) {
      case key::Left: if (cursor_ > 0) --cursor_; return;
      case key::Right: if (cursor_ < text_.size()) ++cursor_; return;
      case key::Home: cursor_ = 0; return;
      case key::End: cursor_ = text_.size(); return;
      case key::Backspace:
      case key::CtrlH:  // the backspace character as Ctrl-H
        if (cursor_ > 0) text_.erase(--cursor_, 1);
        return;
      case key::Del:
        if (cursor_ < text_.size()) text_.erase(cursor_, 1);
        return;
      default: break;
    }
    const uint8_t ch = in.Char();
    if (ch < 32 || ch == 127) return;  // no character, or a control character
    if (text_.size() >= setup_.maxLength) return;
    text_.insert(cursor_++, 1, static_cast<char>(ch));
  }

  // The field shows `Width()` characters from `first_`. A field as wide as
  // its longest text never scrolls; its cursor stays on the last cell when
  // the text fills it.
  void Paint() {
    const size_t width = Width();
    if (cursor_ < first_) first_ = cursor_;
    // With width 8, longest text 20 and the cursor at 10, `first_` becomes 3 and the cursor lands
    // on the last cell.
    if (setup_.maxLength > width && cursor_ >= first_ + width) first_ = cursor_ - width + 1;
    std::string shown = text_.substr(std::min(first_, text_.size()), width);
    // The blanks overwrite characters left from a longer text.
    shown.resize(width, ' ');
    ui_.cells().Write(FieldColumn(), setup_.at.row, shown, setup_.fieldAttr);
    const size_t column = std::min(cursor_ - first_, width - 1);
    ui_.PlaceCursor(FieldColumn() + static_cast<int>(column), setup_.at.row);
  }

  Ui& ui_;
  const LineEditorSetup& setup_;
  std::string text_;
  size_t cursor_;
  size_t first_ = 0;
};

}  // namespace

std::optional<std::string> RunLineEditor(Ui& ui, const LineEditorSetup& setup) {
  return LineEditor(ui, setup).Run().text;
}

LineEdit EditLine(Ui& ui, const LineEditorSetup& setup) { return LineEditor(ui, setup).Run(); }

}  // namespace tk
