// What the person, event and category forms share: the working variables they
// edit, the form window and pick lists they are built of, and the reading of
// a category number typed or picked into a field.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "dataset/dataset.h"
#include "toolkit/entry_form.h"

namespace zr {

// What a People or Event command does to its table.
enum class RecordAction : uint8_t { Add, Edit, Delete };

// The working copies the forms edit; a command fills the ones it uses before
// its form runs and reads them back after it ends.
struct EntryWorkingState {
  PersonRec personBuffer;
  EventRec eventBuffer;
  CategoryEntry categoryBuffer;
  std::string nameText;
  std::string descriptionText1;
  std::string descriptionText2;
  std::string categoryNumberText1;
  std::string categoryNumberText2;
  std::string categoryNumberText3;
};

inline constexpr int16_t kFormMinYear = -6666;
inline constexpr int16_t kFormMaxYear = 2399;

// The value of a category number's text: leading blanks skipped, 0 for a
// text that is not a number.
int16_t CategoryNumberValue(std::string_view text);

// The window of the person and event forms: single box, see-through shadow,
// the main colours, opening and closing in 15 ms stages.
tk::WindowSetup RecordFormWindow(const tk::Rect& interior);

// The pick list of a category field: entries 1 to 20 of `table` in a list at
// columns 30 to 56, rows 2 to 23; entry k shows "k name" and puts "k" into
// the field.
tk::PickFieldList CategoryPickList(const CategoryTable& table);

// The fields both record forms have: the name, the start and end years with
// their kinds and the two description lines (rows 1 to 5).
struct DatedRecordFields {
  std::string namePrompt;
  int16_t* startYear;
  DateKind* startKind;
  int16_t* endYear;
  DateKind* endKind;
};
int AddDatedRecordFields(tk::EntryForm& form, EntryWorkingState& work, const DatedRecordFields& fields);

// The records of a table, numbered 1 to count, kept in ascending order of start year.
template <class Rec>
void SortIntoPlace(RecordTable<Rec>& table, int n) {
  for (int i = n - 1; i >= 1; --i) {
    if (table[static_cast<size_t>(n - 1)].startYear < table[static_cast<size_t>(i - 1)].startYear) {
      std::swap(table[static_cast<size_t>(n - 1)], table[static_cast<size_t>(i - 1)]);
      n = i;
    }
  }
}

// Removes record n of 1..count: later records move up, count and the current
// record's number follow.
template <class Rec>
void RemoveAt(RecordTable<Rec>& table, int16_t& count, int16_t& current, int n) {
  if (n < 1 || n > count) return;
  for (int i = n; i < count; ++i) table[static_cast<size_t>(i - 1)] = std::move(table[static_cast<size_t>(i)]);
  table[static_cast<size_t>(count - 1)] = Rec{};
  --count;
  if (current > count) current = count;
}

}  // namespace zr
