/*
 * Runs a framed screen of fields edited one at a time, each bound by pointer to a variable of the
 * caller. The Add methods build the fields and keep the first failure; Run copies the variables
 * into working texts, then loops over painting, reading one input and acting on it. Typing changes
 * only the working text: Commit writes it back when a field is left, on Escape or at the finish,
 * if the validator agrees. A pick field takes no typing; its list opens as soon as the cursor
 * arrives.
 */
#include "toolkit/entry_form.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <new>

namespace tk {

// One of textValue and intValue is set, according to kind, and points to the caller's variable,
// which must outlive the runs of the form. The validator's class follows kind as well, and the
// unchecked cast in Pick() relies on that, so it is for pick fields alone.
struct EntryForm::Field {
  enum class Kind { Text, Integer, Pick };
  Kind kind = Kind::Text;
  FieldPlace place;
  FieldOptions options;
  std::unique_ptr<FieldValidator> validator;
  std::string* textValue = nullptr;  // text and pick fields
  int16_t* intValue = nullptr;       // integer fields
  PickFieldList list;
  std::string text;  // what the field holds while the form runs

  const PickValidator& Pick() const { return static_cast<const PickValidator&>(*validator); }
};

EntryForm::EntryForm(Ui& ui, WindowSetup window) : ui_(ui), windowSetup_(std::move(window)) {}
// Defined here because destroying the unique_ptr elements needs the complete Field, which the
// header only declares.
EntryForm::~EntryForm() = default;

// Takes the field over. One that does not fit is destroyed here, so Run neither reads nor writes
// its variable. In an interior 30 wide, a field 10 wide fits at column 21 (21 + 10 - 1 = 30) but
// not at 22.
int EntryForm::Add(std::unique_ptr<Field> field) {
  const Rect& in = windowSetup_.interior;
  const FieldPlace& p = field->place;
  int status = kFormOk;
  if (p.width < 1 || p.row < 1 || p.row > in.Height() || p.col < 1 || p.col + p.width - 1 > in.Width())
    status = kFormFieldOutside;
  else
    fields_.push_back(std::move(field));
  if (status_ == kFormOk) status_ = status;
  return status;
}

int EntryForm::AddTextField(FieldPlace place, std::string& value, std::string picture, FieldOptions options) {
  try {
    auto field = std::make_unique<Field>();
    field->kind = Field::Kind::Text;
    field->place = std::move(place);
    field->options = options;
    field->validator = std::make_unique<PictureValidator>(std::move(picture));
    field->textValue = &value;
    return Add(std::move(field));
  } catch (const std::bad_alloc&) {
    if (status_ == kFormOk) status_ = kFormNoMemory;
    return kFormNoMemory;
  }
}

int EntryForm::AddIntegerField(FieldPlace place, int16_t& value, std::string picture, int min, int max,
                               FieldOptions options) {
  try {
    // The variable is 16-bit: no range may let a value through that it cannot hold.
    min = std::max(min, static_cast<int>(std::numeric_limits<int16_t>::min()));
    // A maximum of 40000 becomes 32767, so the cast to int16_t in Commit cannot change a valid
    // number.
    max = std::min(max, static_cast<int>(std::numeric_limits<int16_t>::max()));
    auto field = std::make_unique<Field>();
    field->kind = Field::Kind::Integer;
    field->place = std::move(place);
    field->options = options;
    field->validator = std::make_unique<RangeValidator>(std::move(picture), min, max);
    field->intValue = &value;
    return Add(std::move(field));
  } catch (const std::bad_alloc&) {
    if (status_ == kFormOk) status_ = kFormNoMemory;
    return kFormNoMemory;
  }
}

int EntryForm::AddPickField(FieldPlace place, std::string& value, PickFieldList list, FieldOptions options) {
  try {
    auto field = std::make_unique<Field>();
    field->kind = Field::Kind::Pick;
    field->place = std::move(place);
    field->options = options;
    std::vector<std::string> values;
    // Same order as the choices, since RunPick uses the position Find returns as a position in the
    // list. The copy must come before list is moved from below.
    for (const PickChoice& c : list.choices) values.push_back(c.value);
    field->validator = std::make_unique<PickValidator>(std::move(values));
    field->textValue = &value;
    field->list = std::move(list);
    return Add(std::move(field));
  } catch (const std::bad_alloc&) {
    if (status_ == kFormOk) status_ = kFormNoMemory;
    return kFormNoMemory;
  }
}

bool EntryForm::Focusable(int index) const {
  const Field& f = *fields_[static_cast<size_t>(index)];
  if (f.options.displayOnly) return false;
  return f.kind != Field::Kind::Pick || !f.list.choices.empty();
}

// The next field that takes the cursor, going round the form; -1 when none does.
int EntryForm::Next(int from, Move move) const {
  const int n = static_cast<int>(fields_.size());
  // Trying n steps lets the search end on the starting field itself, so a lone focusable field
  // keeps the cursor. Going back from 0 in a form of 3, -1 % 3 is -1 in C++, and adding 3 before
  // the second % gives 2. From -1, the first step forward gives 0.
  for (int step = 1; step <= n; ++step) {
    const int i = move == Move::Forward ? (from + step) % n : ((from - step) % n + n) % n;
    if (i >= 0 && Focusable(i)) return i;
  }
  return -1;
}

// Moves the cursor without committing anything, so callers deal with the old field first. The
// cursor starts after the last character; replace asks that the first typed character wipe the old
// text, which the field's own option can still veto.
void EntryForm::Enter(int index, bool replace) {
  current_ = index;
  if (index < 0) return;
  const Field& f = *fields_[static_cast<size_t>(index)];
  pos_ = f.text.size();
  fresh_ = replace && f.options.replaceOnFirstChar;
}

// Hands a field's text to its variable when the text is valid.
bool EntryForm::Commit(int index) {
  if (index < 0) return true;
  Field& f = *fields_[static_cast<size_t>(index)];
  if (f.options.displayOnly) return true;
  // Past this test an integer text is known to parse and to lie in range, so the 0 of value_or is
  // never used.
  if (!f.validator->Valid(f.text)) return false;
  if (f.kind == Field::Kind::Integer)
    *f.intValue = static_cast<int16_t>(ParseFieldInteger(f.text).value_or(0));
  else
    *f.textValue = f.text;
  return true;
}

bool EntryForm::LeaveCurrent() {
  if (Commit(current_)) return true;
  Refuse();
  return false;
}

void EntryForm::Refuse() {
  if (onError_) onError_();
}

// Every valid text goes to its variable; the first invalid field, if any,
// takes the cursor and the form goes on.
bool EntryForm::FinishValidated() {
  int firstInvalid = -1;
  // Commit stands first in the condition so that it still runs for the fields after the first
  // failure.
  for (int i = 0; i < static_cast<int>(fields_.size()); ++i)
    if (!Commit(i) && firstInvalid < 0) firstInvalid = i;
  if (firstInvalid < 0) return true;
  if (firstInvalid != current_) Enter(firstInvalid, true);
  Refuse();
  return false;
}

// Builds the text as it would become and takes it over only if it fits the width and the validator
// accepts it; a refused key leaves the text, pos_ and fresh_ as they were.
void EntryForm::OnChar(uint8_t ch) {
  if (current_ < 0 || ch < 32 || ch == 127) {
    Refuse();
    return;
  }
  Field& f = *fields_[static_cast<size_t>(current_)];
  std::string candidate;
  size_t pos = 0;
  if (fresh_) {
    candidate.assign(1, static_cast<char>(ch));
  } else {
    candidate = f.text;
    pos = std::min(pos_, candidate.size());
    candidate.insert(pos, 1, static_cast<char>(ch));
  }
  if (candidate.size() > static_cast<size_t>(f.place.width) || !f.validator->AcceptsTyping(candidate)) {
    Refuse();
    return;
  }
  f.text = std::move(candidate);
  pos_ = pos + 1;
  fresh_ = false;
}

void EntryForm::OnEditKey(uint16_t k) {
  if (current_ < 0) return;
  Field& f = *fields_[static_cast<size_t>(current_)];
  fresh_ = false;
  pos_ = std::min(pos_, f.text.size());
  std::string candidate = f.text;
  switch (k) {
    case key::Left: if (pos_ > 0) --pos_; return;
    case key::Right: if (pos_ < f.text.size()) ++pos_; return;
    case key::Home: pos_ = 0; return;
    case key::End: pos_ = f.text.size(); return;
    // Removing a character moves the rest one place left under the picture, so the result is
    // tested again: with picture "9X", taking the 1 out of "1A" would put A under the 9 and is
    // refused.
    case key::Backspace:
      if (pos_ == 0) return;
      candidate.erase(pos_ - 1, 1);
      if (!f.validator->AcceptsTyping(candidate)) return Refuse();
      f.text = std::move(candidate);
      --pos_;
      return;
    case key::Del:
      if (pos_ >= f.text.size()) return;
      candidate.erase(pos_, 1);
      if (!f.validator->AcceptsTyping(candidate)) return Refuse();
      f.text = std::move(candidate);
      return;
    default: return;
  }
}

// A left click on a field puts the cursor there, on the character clicked,
// once the field being left is valid; the clicked field then edits its text
// rather than replacing it.
bool EntryForm::OnClick(const Input& in, Window& window) {
  const Rect& r = window.Interior();
  // Turns the screen position into the form's 1-based one. With the interior starting at column
  // 20, a click at 27 is column 8, which in a field starting at 5 is offset 3.
  const int row = in.at.row - r.top + 1;
  const int col = in.at.col - r.left + 1;
  for (int i = 0; i < static_cast<int>(fields_.size()); ++i) {
    const Field& f = *fields_[static_cast<size_t>(i)];
    if (!Focusable(i) || f.place.row != row || col < f.place.col || col >= f.place.col + f.place.width) continue;
    if (i != current_) {
      if (!LeaveCurrent()) return false;
      direction_ = Move::Forward;
      Enter(i, false);
    }
    fresh_ = false;
    pos_ = std::min(static_cast<size_t>(col - f.place.col), f.text.size());
    return true;
  }
  return false;
}

// Opens the list over the form and reports how it ended. Taken has already written the variable;
// Kept lets Run go on to the next field with the old text; Left makes Run end as escaped.
EntryForm::PickStep EntryForm::RunPick(int index) {
  Field& f = *fields_[static_cast<size_t>(index)];
  PickListSetup setup = f.list.setup;
  const int match = f.Pick().Find(f.text);
  setup.initialItem = match > 0 ? match : 1;
  setup.showInitial = match > 0;
  setup.multiple = false;
  setup.mouseContext = MouseContext::EntryScreens;
  std::vector<PickItem> items;
  items.reserve(f.list.choices.size());
  for (const PickChoice& c : f.list.choices) items.push_back({c.text, c.searchText});
  PickList list(ui_, setup, std::move(items));
  const PickOutcome outcome = list.Run();
  if (outcome.accepted && outcome.chosen >= 1 && outcome.chosen <= static_cast<int>(f.list.choices.size())) {
    f.text = f.list.choices[static_cast<size_t>(outcome.chosen - 1)].value;
    *f.textValue = f.text;
    return PickStep::Taken;
  }
  return f.list.escapeMovesOn ? PickStep::Kept : PickStep::Left;
}

void EntryForm::Paint(Window& window) {
  const uint8_t textAttr = window.TextAttr();
  const uint8_t fieldAttr = window.Attr(&ColorSet::field);
  const uint8_t currentAttr = window.Attr(&ColorSet::highlight);
  for (int i = 0; i < static_cast<int>(fields_.size()); ++i) {
    const Field& f = *fields_[static_cast<size_t>(i)];
    const FieldPlace& p = f.place;
    if (!p.prompt.empty()) window.Write(p.promptCol, p.row, p.prompt, textAttr);
    std::string shown = f.text.substr(0, static_cast<size_t>(p.width));
    shown.resize(static_cast<size_t>(p.width), ' ');
    const uint8_t attr = f.options.displayOnly ? textAttr : i == current_ ? currentAttr : fieldAttr;
    window.Write(p.col, p.row, shown, attr);
  }
  const bool typing = current_ >= 0 && fields_[static_cast<size_t>(current_)]->kind != Field::Kind::Pick;
  if (!typing) {
    ui_.HideCursor();
    return;
  }
  const Field& f = *fields_[static_cast<size_t>(current_)];
  // In a full field pos_ can equal the width; for width 5 the cursor then stays on offset 4, the
  // last cell, instead of standing past the field.
  const int offset = static_cast<int>(std::min(pos_, static_cast<size_t>(f.place.width - 1)));
  const Rect& r = window.Interior();
  ui_.PlaceCursor(r.left + f.place.col - 1 + offset, r.top + f.place.row - 1);
}

FormEnd EntryForm::Run() {
  const TextCursor before = ui_.screen().cursor;
  Window window(ui_, windowSetup_);
  for (auto& field : fields_) {
    Field& f = *field;
    if (f.kind == Field::Kind::Integer)
      f.text = std::to_string(*f.intValue);  // kept whole: a number too long for the field is invalid
    else
      f.text = f.textValue->substr(0, static_cast<size_t>(f.place.width));
  }
  direction_ = Move::Forward;
  Enter(Next(-1, Move::Forward), true);
  bool ctrlK = false;
  FormEnd end = FormEnd::Escaped;
  for (;;) {
    // No key is read for a pick field. direction_ carries the user's last move on, so Shift-Tab
    // into a pick field continues backward once its list closes.
    if (current_ >= 0 && fields_[static_cast<size_t>(current_)]->kind == Field::Kind::Pick) {
      Paint(window);
      if (RunPick(current_) == PickStep::Left) break;
      Enter(Next(current_, direction_), true);
      continue;
    }
    Paint(window);
    const Input in = ui_.ReadTypedInput();
    if (in.kind == InputKind::Untypable) {  // no field can hold it
      ui_.Beep();
      continue;
    }
    if (in.kind == InputKind::Mouse) {
      if (in.button == MouseButton::Left && ui_.MouseOn(MouseContext::EntryScreens)) OnClick(in, window);
      continue;
    }
    if (in.kind != InputKind::Key) continue;
    const uint16_t k = in.key;
    // The key after Ctrl-K is used up here whatever it is, so it is never typed into the field.
    if (ctrlK) {
      ctrlK = false;
      const int letter = std::toupper(k & 0xFF) | 0x40;  // D, d and Ctrl-D alike
      if ((letter == 'D' || letter == 'Q') && FinishValidated()) {
        end = FormEnd::Finished;
        break;
      }
      continue;
    }
    if (k == key::Esc) {
      Commit(current_);  // an invalid text is dropped; the variable keeps its value
      break;
    }
    if (k == key::CtrlEnter) {
      if (FinishValidated()) {
        end = FormEnd::Finished;
        break;
      }
      continue;
    }
    if (k == key::CtrlK) {
      ctrlK = true;
      continue;
    }
    if (k == key::Enter || k == key::Tab || k == key::Down || k == key::ShiftTab || k == key::Up) {
      const Move move = (k == key::ShiftTab || k == key::Up) ? Move::Backward : Move::Forward;
      if (!LeaveCurrent()) continue;
      direction_ = move;
      Enter(Next(current_, move), true);
      continue;
    }
    if (k == key::Left || k == key::Right || k == key::Home || k == key::End || k == key::Backspace ||
        k == key::Del) {
      OnEditKey(k);
      continue;
    }
    if (k == key::CtrlH) {  // the other key word of the backspace character
      OnEditKey(key::Backspace);
      continue;
    }
    if ((k & 0xFF) != 0) OnChar(in.Char());
  }
  ui_.screen().cursor = before;
  return end;
}

}  // namespace tk
