// Validation of entry-form fields as small objects: a picture that says which
// character may stand at each place, an integer range on top of a picture,
// and the value texts a pick field chooses from.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

class FieldValidator {
 public:
  virtual ~FieldValidator() = default;
  // Whether the field may hold `text` while it is being typed.
  virtual bool AcceptsTyping(std::string_view text) const = 0;
  // Whether the field may be left, or the form finished, with `text`.
  virtual bool Valid(std::string_view text) const = 0;
};

// Picture characters: "X" any character, "#" a digit, a minus sign, a point
// or a blank, "9" a digit or a blank. A picture is as long as its field.
bool PictureAccepts(char pictureChar, uint8_t ch);

class PictureValidator : public FieldValidator {
 public:
  explicit PictureValidator(std::string picture) : picture_(std::move(picture)) {}
  bool AcceptsTyping(std::string_view text) const override;
  bool Valid(std::string_view text) const override { return AcceptsTyping(text); }
  const std::string& Picture() const { return picture_; }

 private:
  std::string picture_;
};

// The decimal integer a field's text stands for: blanks around it allowed, an
// optional minus sign, at least one digit, nothing else. Nothing for any other
// text, and for numbers too large to matter to a field.
std::optional<int> ParseFieldInteger(std::string_view text);

class RangeValidator : public FieldValidator {
 public:
  RangeValidator(std::string picture, int min, int max) : picture_(std::move(picture)), min_(min), max_(max) {}
  bool AcceptsTyping(std::string_view text) const override { return picture_.AcceptsTyping(text); }
  bool Valid(std::string_view text) const override;

 private:
  PictureValidator picture_;
  int min_;
  int max_;
};

// A pick field is never typed into; its text is a value taken from its list,
// or the text it was given, which stays valid until an entry is taken.
class PickValidator : public FieldValidator {
 public:
  explicit PickValidator(std::vector<std::string> values) : values_(std::move(values)) {}
  bool AcceptsTyping(std::string_view) const override { return false; }
  bool Valid(std::string_view) const override { return true; }
  // The entry (1-based) whose value text equals `text`, or 0 when none does.
  int Find(std::string_view text) const;

 private:
  std::vector<std::string> values_;
};

}  // namespace tk
