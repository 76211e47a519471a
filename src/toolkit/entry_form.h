// The data-entry screen: text, integer and pick fields with prompts inside a
// framed window, edited one at a time. Each field is bound to a variable of
// its owner; the variable receives the field's value whenever the cursor
// leaves the field with a valid text, and when the form ends.
//
// Keys: Enter, Tab and Down move to the next field, Shift-Tab and Up to the
// previous one, wrapping at both ends; Ctrl-Enter, Ctrl-K D and Ctrl-K Q
// finish after every field is validated (the cursor goes to the first field
// that fails); Escape leaves at once. Left, Right, Home, End, Backspace and Del
// edit within a field. A field whose text is invalid cannot be left.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/field_validators.h"
#include "toolkit/pick_list.h"
#include "toolkit/ui.h"
#include "toolkit/window.h"

namespace tk {

// Statuses of building a form.
inline constexpr int kFormOk = 0;
inline constexpr int kFormFieldOutside = 1;  // a field does not fit the window
inline constexpr int kFormNoMemory = 8;

// Where a field and its prompt stand, inside the window, counted from 1.
struct FieldPlace {
  int row = 1;
  int col = 1;
  int width = 1;
  std::string prompt;
  int promptCol = 2;
};

struct FieldOptions {
  // The first character typed after the cursor enters the field replaces the
  // old text; otherwise typing edits it.
  bool replaceOnFirstChar = true;
  // Shown but never edited: the cursor skips the field.
  bool displayOnly = false;
};

// One entry of a pick field's list: the line it shows, the text its
// first-character search matches, and the text it puts into the field.
struct PickChoice {
  std::string text;
  std::string searchText;
  std::string value;
};

struct PickFieldList {
  PickListSetup setup;  // the list window; its starting entry is set when it opens
  std::vector<PickChoice> choices;
  // Escape in the list keeps the field's text and moves on as Enter would,
  // instead of leaving the whole form.
  bool escapeMovesOn = false;
};

enum class FormEnd { Finished, Escaped };

class EntryForm {
 public:
  EntryForm(Ui& ui, WindowSetup window);
  ~EntryForm();
  EntryForm(const EntryForm&) = delete;
  EntryForm& operator=(const EntryForm&) = delete;

  // Each returns the building status, which the form keeps too.
  int AddTextField(FieldPlace place, std::string& value, std::string picture, FieldOptions options = {});
  int AddIntegerField(FieldPlace place, int16_t& value, std::string picture, int min, int max,
                      FieldOptions options = {});
  int AddPickField(FieldPlace place, std::string& value, PickFieldList list, FieldOptions options = {});

  // The first failing status of the building, kFormOk when all went well.
  int Status() const { return status_; }

  // Called when a field refuses to be left or a key; nothing by default.
  void SetErrorHandler(std::function<void()> handler) { onError_ = std::move(handler); }

  // Opens the window, runs until the form is finished or left, closes it.
  FormEnd Run();

 private:
  struct Field;
  enum class Move { Forward, Backward };
  enum class PickStep { Taken, Kept, Left };

  int Add(std::unique_ptr<Field> field);
  bool Focusable(int index) const;
  int Next(int from, Move move) const;
  void Enter(int index, bool replace);
  bool LeaveCurrent();
  bool Commit(int index);
  bool FinishValidated();
  void OnChar(uint8_t ch);
  void OnEditKey(uint16_t key);
  bool OnClick(const Input& in, Window& window);
  PickStep RunPick(int index);
  void Paint(Window& window);
  void Refuse();

  Ui& ui_;
  WindowSetup windowSetup_;
  std::vector<std::unique_ptr<Field>> fields_;
  std::function<void()> onError_;
  int status_ = kFormOk;
  int current_ = -1;  // index into fields_, -1 when no field can take the cursor
  size_t pos_ = 0;    // text cursor within the current field
  bool fresh_ = false;
  Move direction_ = Move::Forward;
};

}  // namespace tk
