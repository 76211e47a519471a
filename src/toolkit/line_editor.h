// A one-line editor: a label followed by an input field, edited with Left,
// Right, Home, End, Backspace and Del, typed code-page-437 characters
// inserted at the cursor. Control characters are refused.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "toolkit/ui.h"

namespace tk {

struct LineEditorSetup {
  Point at;               // where the label begins
  std::string label;      // shown before the field
  int fieldWidth = 8;     // cells of the field
  size_t maxLength = 8;   // characters the field accepts
  uint8_t labelAttr = 0x07;
  uint8_t fieldAttr = 0x70;
  std::string initial;    // the text the field starts with
  // Keys that leave the editor as Esc does (a character listed here is not
  // typed into the field).
  std::vector<uint16_t> leaveKeys;
};

// How an edit ended: Enter with the text, or Esc or one of the leave keys
// (`key`) with no text.
struct LineEdit {
  std::optional<std::string> text;
  uint16_t key = 0;
};

// Edits until Enter (the text) or Esc (nothing). A field narrower than its
// text scrolls to keep the cursor in view.
std::optional<std::string> RunLineEditor(Ui& ui, const LineEditorSetup& setup);
// The same, telling which key ended the edit.
LineEdit EditLine(Ui& ui, const LineEditorSetup& setup);

}  // namespace tk
