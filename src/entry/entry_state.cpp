/*
 * Supplies the parts that the record and category forms are put together from: a window style,
 * pick lists made from category tables, the fields common to people and events, and the conversion
 * of a field's text back to a number. Nothing is kept between calls; the fields edit the caller's
 * working variables.
 */
#include "entry/entry_state.h"

#include <algorithm>

#include "selection/list_items.h"
#include "toolkit/field_validators.h"

namespace zr {
namespace {

const std::string kKindPrompt = "Type (0=normal, 1=approx, 2=reign)";

}  // namespace

int16_t CategoryNumberValue(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // Blank text must leave here, since substr from npos would throw.
  if (first == std::string_view::npos) return 0;
  const auto value = tk::ParseFieldInteger(text.substr(first));
  if (!value) return 0;
  // Clamped before narrowing, so 40000 becomes 32767 instead of wrapping to a negative number.
  return static_cast<int16_t>(std::clamp(*value, -32768, 32767));
}

tk::WindowSetup RecordFormWindow(const tk::Rect& interior) {
  tk::WindowSetup w;
  w.interior = interior;
  w.colors = &tk::MainColors;
  w.frame = tk::Frame::Single;
  w.shadow = tk::Shadow::SeeThrough;
  w.explodeMs = 15;
  return w;
}

tk::PickFieldList CategoryPickList(const CategoryTable& table) {
  tk::PickFieldList list;
  list.setup.interior = {30, 2, 56, 23};
  list.setup.itemWidth = 26;
  list.setup.colors = &tk::MainColors;
  list.setup.frame = tk::Frame::Single;
  list.setup.shadow = tk::Shadow::SeeThrough;
  list.setup.scrollBar = false;
  // The same texts as the category marking lists; the value is the search text, the number k.
  for (int k = 1; k <= kCategoryEntries; ++k)
    list.choices.push_back({CategoryItemText(k, table[k].name), ItemSearchText(k), ItemSearchText(k)});
  return list;
}

// The fields edit what the pointers in f point to, so none may be null and the targets must live
// as long as the form. Both callers add pick fields afterwards and ask for the status again.
int AddDatedRecordFields(tk::EntryForm& form, EntryWorkingState& work, const DatedRecordFields& f) {
  const std::string longText(kDescriptionLimit, 'X');
  form.AddTextField({1, 16, static_cast<int>(kNameLimit), f.namePrompt}, work.nameText, std::string(kNameLimit, 'X'));
  // Five characters just fit the lowest year, -6666.
  form.AddIntegerField({2, 16, 5, "Starting year"}, *f.startYear, "#####", kFormMinYear, kFormMaxYear);
  form.AddIntegerField({2, 57, 1, kKindPrompt, 22}, *f.startKind, "9", 0, 2);
  form.AddIntegerField({3, 16, 5, "Ending year"}, *f.endYear, "#####", kFormMinYear, kFormMaxYear);
  form.AddIntegerField({3, 57, 1, kKindPrompt, 22}, *f.endKind, "9", 0, 2);
  form.AddTextField({4, 16, static_cast<int>(kDescriptionLimit), "Description"}, work.descriptionText1, longText);
  form.AddTextField({5, 16, static_cast<int>(kDescriptionLimit), "Description"}, work.descriptionText2, longText);
  return form.Status();
}

}  // namespace zr
