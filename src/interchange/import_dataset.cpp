// The rules every imported row must keep, and the dataset they make.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

#include "interchange/import_rows.h"
#include "interchange/year_text.h"
#include "text/unicode_text.h"

namespace zr {
namespace {

// Turns the rows of a CSV or JSON reader into a dataset. Builder::Run sorts the rows by table,
// checks the table limits, fills the category tables and only then the records, whose links are
// looked up in those tables. Single values pass through a few shared checkers, which report to one
// Diagnostics object and hand back a usable default, so one run can name several faults. The
// result counts only if Diagnostics holds no failure at the end. RowLimits applies the same limits
// earlier, while a reader is still producing rows.
struct Range {
  int64_t low;
  int64_t high;
};
// Both ends of a Range are allowed values.
constexpr Range kYearRange{std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()};
constexpr Range kLinkRange{1, kCategoryEntries};
constexpr Range kColorRange{0, 15};
constexpr Range kKindRange{0, 2};
// What a dataset file may hold where a link, a colour or a kind goes.
constexpr Range kStoredRange{std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()};
constexpr std::string_view kStoredNumber = "a number of 16 bits (-32768 to 32767)";
constexpr std::string_view kKindWhat = "a kind of year (exact, approximate or reign, or 0 to 2)";

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// How a value was given, for a message: 'abc' for a text, 40000 for a number.
std::string Shown(const FieldValue& v) {
  // An integer that carries its own text is shown by that text; without one the number is spelled
  // out.
  switch (v.type) {
    case FieldValue::Type::Integer: return v.text.empty() ? std::to_string(v.integer) : v.text;
    case FieldValue::Type::Other: return v.text;
    default: return Quoted(v.text);
  }
}

// Reads a whole text as one decimal number, or gives nothing.
std::optional<int64_t> IntegerText(std::string_view text) {
  text = TrimBlanks(text);
  // std::from_chars takes a leading minus but no plus, so the plus is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The second test refuses a number with something after it: for "12a" the parse succeeds but
  // stops at the "a".
  if (err != std::errc() || end != text.data() + text.size()) {
    // A number too long for 64 bits is still a number, only out of range.
    const bool digits = std::all_of(text.begin() + (text.front() == '-' ? 1 : 0), text.end(),
                                    [](char c) { return c >= '0' && c <= '9'; });
    // The two extremes lie outside each range used here, so the caller's range check refuses them.
    // The digit test keeps a long number with a trailing letter from counting as a number.
    if (err == std::errc::result_out_of_range && digits) return text.front() == '-' ? INT64_MIN : INT64_MAX;
    return std::nullopt;
  }
  return value;
}

// A description too long for one line goes on into the second at a blank.
std::pair<std::string, std::string> WrapDescription(const std::string& text) {
  if (text.size() <= kDescriptionLimit) return {text, {}};
  // The search includes the position just past a full line, so a blank there gives a first line of
  // exactly kDescriptionLimit characters. The blank at the cut is dropped.
  size_t cut = text.rfind(' ', kDescriptionLimit);
  // With no blank, or only one at the very start, the text is cut hard at the limit; cutting at
  // position 0 would leave the first line empty. The rest may still be longer than a line, which
  // the caller must handle.
  if (cut == std::string::npos || cut == 0) return {text.substr(0, kDescriptionLimit), text.substr(kDescriptionLimit)};
  return {text.substr(0, cut), text.substr(cut + 1)};
}

size_t LimitOf(TableKind table) {
  return IsCategoryTable(table) ? static_cast<size_t>(kCategoryEntries) : static_cast<size_t>(kMaxRecords);
}

// "more than 600 people (this is person 601)"
std::string TooMany(TableKind table) {
  const size_t limit = LimitOf(table);
  return "more than " + std::to_string(limit) + " " + std::string(TablePlural(table)) + " (this is " +
         std::string(TableWord(table)) + " " + std::to_string(limit + 1) + ")";
}

// Meant for a single Run: rows_ and spreadsheetNames_ are only ever added to. The rules,
// diagnostics and dataset are held by reference and must outlive the object.
class Builder {
 public:
  Builder(const ImportRules& rules, Diagnostics& diagnostics, Dataset& dataset)
      : rules_(rules), diag_(diagnostics), d_(dataset) {
    for (size_t i = 0; i < kLinkFields.size(); ++i)
      linkWhat_[i] = "an entry of the " + std::string(TablePlural(kLinkFields[i].table)) + " (1 to 20)";
  }

  // Returns true only when nothing failed. On false the dataset may be half filled.
  bool Run(const std::vector<InputRow>& rows) {
    for (const InputRow& row : rows) RowsOf(row.table).push_back(&row);
    // Must come before anything is built: unnumbered rows are placed by their position, which
    // would otherwise run past the end of a table.
    if (!WithinLimits()) return false;
    // The range starts inverted, and CommonFields widens it with both years of each record. With
    // no records it stays at 9999 and -9999.
    d_.minYear = 9999;
    d_.maxYear = -9999;
    for (const TableKind table : kAllTables)
      if (IsCategoryTable(table)) BuildCategories(table);
    // Has to follow BuildCategories, which resets every entry and would wipe the names and colours
    // collected here.
    if (rules_.spreadsheet) {
      CollectSpreadsheetEntries(TableKind::People, Field::FactionName, TableKind::Factions);
      CollectSpreadsheetEntries(TableKind::Events, Field::GroupName, TableKind::Groups);
    }
    // Records come after both category steps because Link compares names with the entries already
    // stored.
    BuildRecords(TableKind::People, d_.people, d_.personCount);
    BuildRecords(TableKind::Events, d_.events, d_.eventCount);
    if (diag_.Failed()) return false;
    d_.loaded = true;
    d_.dirty = false;
    // The current record is counted from 1; 0 stands for an empty table.
    d_.currentPerson = d_.personCount > 0 ? 1 : 0;
    d_.currentEvent = d_.eventCount > 0 ? 1 : 0;
    return true;
  }

 private:
  using Rows = std::vector<const InputRow*>;

  Rows& RowsOf(TableKind table) { return rows_[static_cast<size_t>(table)]; }
  const std::string& Label(Field f) const { return rules_.labels[static_cast<size_t>(f)]; }

  // Goes on after the first table that is too large, so each such table gets its own error.
  bool WithinLimits() {
    bool ok = true;
    for (const TableKind table : kAllTables) {
      const Rows& rows = RowsOf(table);
      const size_t limit = LimitOf(table);
      if (rows.size() <= limit) continue;
      // Index `limit` is the first row too many, so the error points at the place where the excess
      // begins.
      diag_.Fail(rows[limit]->at, TooMany(table));
      ok = false;
    }
    return ok;
  }

  // ------------------------------------------------------------ values

  enum class Got { Missing, Bad, Value };

  // Writes `out` only when it returns Value, so a caller sets its default beforehand. Bad means
  // the error is already reported and needs no second message. A CSV cell is parsed as text, but a
  // JSON string is refused even if it holds digits.
  Got Integer(const FieldValue& v, Field f, Range range, std::string_view what, int64_t& out) {
    if (!v.Present()) return Got::Missing;
    std::optional<int64_t> value;
    if (v.type == FieldValue::Type::Integer) {
      value = v.integer;
    } else if (v.type == FieldValue::Type::Cell) {
      value = IntegerText(v.text);
    } else {
      diag_.Fail(v.at, Label(f) + ": a whole number is needed, not " + (v.type == FieldValue::Type::String
                                                                      ? "the text " + Quoted(v.text)
                                                                      : v.text));
      return Got::Bad;
    }
    // A cell of blanks alone is present yet holds no number, so it ends here as an error and not
    // as Missing.
    if (!value || *value < range.low || *value > range.high) {
      diag_.Fail(v.at, Label(f) + ": " + Shown(v) + " is not " + std::string(what));
      return Got::Bad;
    }
    out = *value;
    return Got::Value;
  }

  // A link, a colour or a kind. The full form takes every value a dataset
  // file may hold, so that whatever the program reads comes back from an
  // export unchanged; one outside the `usual` range gets a warning. The
  // spreadsheet form, typed by a person, takes the usual range only.
  Got Stored16(const FieldValue& v, Field f, Range usual, std::string_view what, int64_t& out) {
    // Colour 40 shows the difference: the spreadsheet form refuses it, while the full form finds
    // it within 16 bits, warns and keeps 40.
    if (rules_.spreadsheet) return Integer(v, f, usual, what, out);
    const Got got = Integer(v, f, kStoredRange, std::string(kStoredNumber) + ", " + std::string(what), out);
    if (got == Got::Value && (out < usual.low || out > usual.high))
      diag_.Warn(v.at, Label(f) + ": " + std::to_string(out) + " is not " + std::string(what) +
                           "; kept, as a dataset file keeps it");
    return got;
  }

  // Missing values and empty texts pass; callers that need something there check that themselves.
  // A refusal is reported here.
  bool IsText(const FieldValue& v, Field f) {
    if (v.type == FieldValue::Type::Integer || v.type == FieldValue::Type::Other) {
      diag_.Fail(v.at, Label(f) + ": a text is needed, not " + Shown(v));
      return false;
    }
    return true;
  }

  // The text in code page 437 and cut to its bound, with a warning for
  // each change.
  std::string Text(const FieldValue& v, Field f, size_t limit) {
    // A missing field gives an empty text without a message, so an optional field such as a
    // description may be left out.
    if (v.type == FieldValue::Type::Missing || !IsText(v, f)) return {};
    return Stored(v, f, v.text, limit);
  }

  // Converts first and cuts afterwards, so the limit counts code page 437 characters of one byte
  // each. An "é" takes two bytes in UTF-8 but only one here, and a cut can't split a character.
  std::string Stored(const FieldValue& v, Field f, std::string_view utf8, size_t limit) {
    Cp437Text text = Utf8ToCp437Text(utf8);
    if (text.replaced)
      diag_.Warn(v.at, Label(f) + ": " + Quoted(utf8) + " holds characters code page 437 lacks; kept as " +
                           Quoted(Cp437ToUtf8Text(text.bytes)));
    // With std::string::npos as the limit nothing is cut.
    if (text.bytes.size() > limit) {
      text.bytes.resize(limit);
      diag_.Warn(v.at, Label(f) + ": cut to " + std::to_string(limit) + " characters, " +
                           Quoted(Cp437ToUtf8Text(text.bytes)) + " kept");
    }
    // A dataset file keeps a NUL byte in a text as any other; the screen
    // shows it as a blank, the printer and other programs may end the text there.
    if (text.bytes.find('\0') != std::string::npos)
      diag_.Warn(v.at, Label(f) + ": holds a NUL character (U+0000); kept as code 0, shown as a blank");
    // A member of a local object is not moved implicitly on return; without std::move the text
    // would be copied.
    return std::move(text.bytes);
  }

  // A name to look an entry up by, changed as it would be when stored.
  static std::string LookupName(const FieldValue& v) {
    // Conversion and cut must match Stored. Otherwise a name that was shortened in its table would
    // never be found by the full name in a record.
    std::string name = Utf8ToCp437Text(v.text).bytes;
    if (name.size() > kNameLimit) name.resize(kNameLimit);
    return name;
  }

  // Stricter than Given: an empty CSV cell fails too.
  bool Required(const InputRow& row, Field f) {
    const FieldValue& v = row[f];
    if (v.Present()) return true;
    // A missing value has no position of its own, so the error falls back to the start of the row.
    diag_.Fail(v.type == FieldValue::Type::Missing ? row.at : v.at, Label(f) + ": missing");
    return false;
  }

  // A text may be empty, but its field must be there.
  bool Given(const InputRow& row, Field f) {
    if (row[f].type != FieldValue::Type::Missing) return true;
    diag_.Fail(row.at, Label(f) + ": missing");
    return false;
  }

  // A year, and whether its text called it approximate ("c. 1450"). A
  // spreadsheet's cell may give the era ("384 BC"); JSON gives numbers.
  YearText Year(const InputRow& row, Field f) {
    // After an error a default year is returned, so the row's other fields are still checked.
    static constexpr std::string_view kWhat = "a year (a whole number from -32768 to 32767)";
    if (!Required(row, f)) return {};
    const FieldValue& v = row[f];
    if (v.type == FieldValue::Type::Cell) {
      const std::optional<YearText> year = ParseYearText(v.text);
      if (!year) diag_.Fail(v.at, Label(f) + ": " + Shown(v) + " is not " + std::string(kWhat));
      return year.value_or(YearText{});
    }
    // Stays 0 if Integer refuses the value. The cast below loses nothing, because kYearRange is
    // the range of int16_t.
    int64_t year = 0;
    Integer(v, f, kYearRange, kWhat, year);
    return {static_cast<int16_t>(year), false};
  }

  // Whether the row gives a year's kind itself, by word or by number.
  static bool KindGiven(const InputRow& row, Field wordField, Field numberField) {
    // CommonFields asks this so that a "c." in the year text does not override a kind the row
    // states.
    return row[wordField].Present() || row[numberField].Present();
  }

  // Combines two optional fields, a word and a number. Either alone is enough, both together must
  // agree, and with neither the kind is kNormal.
  DateKind Kind(const InputRow& row, Field wordField, Field numberField) {
    const FieldValue& word = row[wordField];
    std::optional<int64_t> kind;
    if (word.Present()) {
      if (word.type == FieldValue::Type::Integer) {
        // An integer in the word field is taken as the kind itself. A JSON value of type Other
        // leaves `kind` empty and is refused by the range check below.
        kind = word.integer;
      } else if (word.type != FieldValue::Type::Other) {
        if (const std::optional<DateKind> named = KindFromWord(word.text)) {
          kind = *named;
        } else if (!rules_.spreadsheet) {
          kind = IntegerText(word.text);  // a kind the program does not know, written as its number
        }
      }
      // A kind of 7 is therefore an error in the spreadsheet form, but kept with a warning in the
      // full form.
      const Range range = rules_.spreadsheet ? kKindRange : kStoredRange;
      if (!kind || *kind < range.low || *kind > range.high) {
        diag_.Fail(word.at, Label(wordField) + ": " + Shown(word) + " is not " + std::string(kKindWhat));
        // Returns without looking at the number field, so a bad word gives one error and no second
        // one about disagreement.
        return kNormal;
      }
      if (*kind < kKindRange.low || *kind > kKindRange.high) {
        diag_.Warn(word.at, Label(wordField) + ": " + std::to_string(*kind) + " is not " + std::string(kKindWhat) +
                                "; kept, as a dataset file keeps it");
      }
    }
    int64_t number = 0;
    const FieldValue& numberValue = row[numberField];
    if (!numberValue.Present()) return static_cast<DateKind>(kind.value_or(kNormal));
    // The number repeats the word: a kind out of the usual range is warned of once.
    const Got got = kind ? Integer(numberValue, numberField, rules_.spreadsheet ? kKindRange : kStoredRange,
                                   std::string(kKindWhat), number)
                         : Stored16(numberValue, numberField, kKindRange, kKindWhat, number);
    // A bad number is already reported; the word's kind, if any, is used to go on.
    if (got != Got::Value) return static_cast<DateKind>(kind.value_or(kNormal));
    // A word read as 2 beside the number 1 is an error. Colours and links are more lenient: there
    // the number wins with a warning.
    if (kind && *kind != number) {
      diag_.Fail(numberValue.at, Label(numberField) + " " + std::to_string(number) + " and " + Label(wordField) +
                                     " " + Shown(word) + " disagree");
    }
    return static_cast<DateKind>(number);
  }

  // ------------------------------------------------------------ numbering

  // Where each row goes (0-based), from the numbers every row or no row
  // carries; empty when no row does.
  std::optional<std::vector<size_t>> Numbers(const Rows& rows, TableKind table, int64_t highest,
                                             const std::string& what) {
    // A single row with a number is enough to require one from every row of the table.
    const bool any = std::any_of(rows.begin(), rows.end(), [](const InputRow* r) { return (*r)[Field::Number].Present(); });
    if (!any) return std::nullopt;
    std::vector<size_t> places;
    // Slot n - 1 holds the first row that claimed number n, for finding duplicates and naming the
    // earlier line.
    std::vector<const InputRow*> taken(static_cast<size_t>(highest), nullptr);
    for (const InputRow* row : rows) {
      const FieldValue& v = (*row)[Field::Number];
      if (!v.Present()) {
        diag_.Fail(v.type == FieldValue::Type::Missing ? row->at : v.at,
                   Label(Field::Number) + ": missing, while other " + std::string(TablePlural(table)) + " have one");
        // Pushed even after an error, so that `places` keeps one element per row; the callers
        // index it by row.
        places.push_back(0);
        continue;
      }
      int64_t n = 0;
      if (Integer(v, Field::Number, {1, highest}, what, n) != Got::Value) {
        places.push_back(0);
        continue;
      }
      // A reference to the slot itself, so the assignment below records the row in `taken`.
      const InputRow*& first = taken[static_cast<size_t>(n - 1)];
      if (first) {
        diag_.Fail(v.at, Label(Field::Number) + ": " + std::string(TableWord(table)) + " " + std::to_string(n) +
                             " is given twice (first on line " +
                             std::to_string(PositionOf(rules_.source, first->at).line) + ")");
      } else {
        first = row;
      }
      // Number 3 goes to place 2. When `highest` equals the number of rows and no check fails, the
      // numbers are all different and fill every place without a gap.
      places.push_back(static_cast<size_t>(n - 1));
    }
    return places;
  }

  // ------------------------------------------------------------ categories

  void BuildCategories(TableKind table) {
    const Rows& rows = RowsOf(table);
    CategoryTable& entries = CategoryTableOf(d_, table);
    // Entries that no row fills keep these values.
    for (CategoryEntry& entry : entries.entries) entry = CategoryEntry{"", 7, true};
    // The highest number is the table's size and not the row count, so gaps are allowed: rows
    // numbered 1 and 5 leave entries 2 to 4 as reset above.
    const auto places = Numbers(rows, table, kCategoryEntries, "an entry number (1 to 20)");
    for (size_t i = 0; i < rows.size(); ++i) {
      const InputRow& row = *rows[i];
      // `entries.entries` is indexed from 0, unlike `entries[k]` in Link, which takes the link
      // number from 1.
      CategoryEntry& entry = entries.entries[places ? (*places)[i] : i];
      if (Given(row, Field::Name)) entry.name = Text(row[Field::Name], Field::Name, kNameLimit);
      entry.color = Color(row);
    }
  }

  int16_t Color(const InputRow& row) {
    // The colour when neither a number nor a name gives one.
    int64_t color = 7;
    const Got number = Stored16(row[Field::Color], Field::Color, kColorRange, "a colour (0 to 15)", color);
    const FieldValue& name = row[Field::ColorName];
    if (!name.Present() || !IsText(name, Field::ColorName)) return static_cast<int16_t>(color);
    const std::optional<int16_t> named = ColorFromName(name.text);
    // An unknown name is an error even beside a good number.
    if (!named) {
      diag_.Fail(name.at, Label(Field::ColorName) + ": " + Quoted(name.text) +
                              " is not a colour (Black, Blue, Green, Cyan, Red, Magenta, Brown, White, DkGrey, "
                              "LtBlue, LtGreen, LtCyan, LtRed, LtMagenta, Yellow, LtWhite)");
    } else if (number == Got::Missing) {
      // The name decides only when no number was given. After a bad number, already reported, it
      // is ignored.
      color = *named;
    } else if (number == Got::Value && *named != color) {
      // Number 4 with the name Green keeps 4 and warns that Green is not colour 4 (Red). The
      // brackets are left out for a number that has no name.
      const std::string_view numbered = ColorName(static_cast<int16_t>(color));
      diag_.Warn(name.at, Label(Field::ColorName) + ": " + Quoted(name.text) + " is not colour " +
                              std::to_string(color) + (numbered.empty() ? "" : " (" + std::string(numbered) + ")") +
                              "; the number is kept");
    }
    return static_cast<int16_t>(color);
  }

  // The spreadsheet form names each record's faction or group; every text
  // met for the first time makes the next entry.
  void CollectSpreadsheetEntries(TableKind records, Field nameField, TableKind table) {
    CategoryTable& entries = CategoryTableOf(d_, table);
    // Position i here is entry i + 1 of the table; SpreadsheetLink relies on that order.
    std::vector<std::string>& names = spreadsheetNames_[static_cast<size_t>(table)];
    for (const InputRow* row : RowsOf(records)) {
      const FieldValue& v = (*row)[nameField];
      // Only a missing column is skipped. An empty cell is a text like any other and gets an entry
      // of its own.
      if (v.type == FieldValue::Type::Missing) continue;
      const std::string name = LookupName(v);
      // Compares names as they would be stored, so two that differ only beyond the cut share one
      // entry.
      if (std::find(names.begin(), names.end(), name) != names.end()) continue;
      if (names.size() == kCategoryEntries) {
        diag_.Fail(v.at, Label(nameField) + ": " + Quoted(v.text) + " would be a 21st " +
                             std::string(TableWord(table)) + "; a table holds 20");
        // Stops at the first name too many; going on would repeat the error for later rows.
        return;
      }
      // The returned text is dropped because `name` already holds the same bytes. Called only for
      // a new entry, so a shortened name is warned of once and not for every record that uses it.
      Stored(v, nameField, v.text, kNameLimit);  // warns of what storing changes
      names.push_back(name);
      CategoryEntry& entry = entries.entries[names.size() - 1];
      entry.name = name;
      entry.color = kSpreadsheetPalette[names.size() - 1];
    }
  }

  // ------------------------------------------------------------ records

  // A link by its number, or else by the entry's name; 1 when neither is given.
  int16_t Link(const InputRow& row, const LinkField& link) {
    // The number has priority and the name is then only compared with it.
    const FieldValue& name = row[link.name];
    int64_t number = 1;
    // The message is found by the link's position in kLinkFields, so `link` must be an element of
    // that array and not a copy.
    const Got got = Stored16(row[link.number], link.number, kLinkRange,
                             linkWhat_[static_cast<size_t>(&link - kLinkFields.data())], number);
    if (got == Got::Bad) return 1;
    // Evaluated even when a number is given, so a name of the wrong type is reported in either
    // case.
    const bool named = name.Present() && IsText(name, link.name);
    const CategoryTable& entries = CategoryTableOf(d_, link.table);
    if (got == Got::Value) {
      // The full form may keep a number that points at no entry; it has to return before it is
      // used as an index.
      if (!CategoryTable::IsLink(static_cast<int16_t>(number))) return static_cast<int16_t>(number);  // no entry to name
      const std::string& actual = entries[static_cast<int>(number)].name;
      if (named && actual != LookupName(name))
        diag_.Warn(name.at, Label(link.name) + ": " + Quoted(name.text) + " is not the name of " +
                                std::string(TableWord(link.table)) + " " + std::to_string(number) + " (" +
                                Quoted(Cp437ToUtf8Text(actual)) + "); the number is kept");
      return static_cast<int16_t>(number);
    }
    // An empty cell is still looked up, since CollectSpreadsheetEntries may have made an entry for
    // it.
    if (rules_.spreadsheet) return name.type == FieldValue::Type::Missing ? int16_t{1} : SpreadsheetLink(name, link.table);
    if (!named) return 1;
    const std::string wanted = LookupName(name);
    // When several entries share a name, the lowest number wins.
    for (int k = 1; k <= kCategoryEntries; ++k)
      if (entries[k].name == wanted) return static_cast<int16_t>(k);
    diag_.Fail(name.at, Label(link.name) + ": no " + std::string(TableWord(link.table)) + " is named " +
                            Quoted(name.text));
    return 1;
  }

  int16_t SpreadsheetLink(const FieldValue& name, TableKind table) {
    const std::vector<std::string>& names = spreadsheetNames_[static_cast<size_t>(table)];
    const auto it = std::find(names.begin(), names.end(), LookupName(name));
    // Entry 1 is the fallback for a name that was not collected: the table was full, or it is one
    // for which the spreadsheet form collects no names.
    return it == names.end() ? int16_t{1} : static_cast<int16_t>(it - names.begin() + 1);
  }

  // Fills what people and events share. Expects a freshly reset record, because fields that are
  // missing or faulty may be left untouched.
  template <typename Rec>
  void CommonFields(const InputRow& row, Rec& rec) {
    if (Given(row, Field::Name)) rec.name = Text(row[Field::Name], Field::Name, kNameLimit);
    const YearText start = Year(row, Field::StartYear);
    rec.startYear = start.year;
    rec.startKind = Kind(row, Field::StartKind, Field::StartKindNumber);
    // A spreadsheet's empty end is the start year, as the start gave it.
    const YearText end = rules_.spreadsheet && !row[Field::EndYear].Present() ? start : Year(row, Field::EndYear);
    rec.endYear = end.year;
    // A spreadsheet's one kind column stands for both years: it is read, and
    // a fault in it named, once.
    const FieldValue& startKind = row[Field::StartKind];
    // Equal offsets mean the reader put the same cell into both fields. Present() is needed as
    // well, since two missing values also share the offset kWholeInput.
    const bool oneKindCell = startKind.Present() && row[Field::EndKind].at == startKind.at;
    rec.endKind = oneKindCell ? rec.startKind : Kind(row, Field::EndKind, Field::EndKindNumber);
    // "c. 1450" is approximate, unless the row gives the kind itself.
    if (start.approximate && !KindGiven(row, Field::StartKind, Field::StartKindNumber)) rec.startKind = kApproximate;
    // With an empty end in the spreadsheet form, `end` is a copy of `start`, so "c. 1450" makes
    // both years approximate.
    if (end.approximate && !KindGiven(row, Field::EndKind, Field::EndKindNumber)) rec.endKind = kApproximate;
    if (rules_.spreadsheet) {
      SpreadsheetDescription(row[Field::Description1], rec);
    } else {
      rec.description1 = Text(row[Field::Description1], Field::Description1, kDescriptionLimit);
      rec.description2 = Text(row[Field::Description2], Field::Description2, kDescriptionLimit);
    }
    rec.selected = true;
    WidenYearRange(d_, rec.startYear);
    WidenYearRange(d_, rec.endYear);
  }

  // Splits one cell over the two description lines; a missing or empty cell leaves both as the
  // reset record has them.
  template <typename Rec>
  void SpreadsheetDescription(const FieldValue& v, Rec& rec) {
    if (!v.Present() || !IsText(v, Field::Description1)) return;
    // Converted without a cut, because the wrapping needs the whole text to find its blank.
    auto [first, second] = WrapDescription(Text(v, Field::Description1, std::string::npos));
    rec.description1 = std::move(first);
    // Only the second line can still be too long, as WrapDescription keeps the first within the
    // limit.
    if (second.size() > kDescriptionLimit) {
      second.resize(kDescriptionLimit);
      diag_.Warn(v.at, Label(Field::Description1) + ": too long for two lines of " +
                           std::to_string(kDescriptionLimit) + " characters; the second ends with " +
                           Quoted(Cp437ToUtf8Text(second)));
    }
    rec.description2 = std::move(second);
  }

  void Fill(const InputRow& row, PersonRec& person) {
    // Clears whatever the slot held before, so no old value survives where the row gives none.
    person = PersonRec{};
    CommonFields(row, person);
    // The indexes are tied to the order of kLinkFields: 0 and 1 belong to people, 2 to 4 to
    // events.
    person.faction = Link(row, kLinkFields[0]);
    person.vocation = Link(row, kLinkFields[1]);
  }

  void Fill(const InputRow& row, EventRec& event) {
    event = EventRec{};
    CommonFields(row, event);
    event.group = Link(row, kLinkFields[2]);
    event.nation1 = Link(row, kLinkFields[3]);
    event.nation2 = Link(row, kLinkFields[4]);
  }

  template <typename Rec>
  void BuildRecords(TableKind table, RecordTable<Rec>& records, int16_t& count) {
    const Rows& rows = RowsOf(table);
    // The cast can't overflow, because WithinLimits has already held the rows to kMaxRecords.
    count = static_cast<int16_t>(rows.size());
    const std::string what = "a " + std::string(TableWord(table)) + " number (1 to " + std::to_string(rows.size()) +
                             " for the " + std::to_string(rows.size()) + " " + std::string(TablePlural(table)) +
                             " given)";
    // With rows left out after their errors, a number may lie past the rows
    // kept: only numbers no table could hold are then wrong.
    const auto highest = static_cast<int64_t>(rules_.partial ? static_cast<size_t>(kMaxRecords) : rows.size());
    const auto places = Numbers(rows, table, highest, what);
    // Ends early once the diagnostics are full; the rows after that are not examined.
    for (size_t i = 0; i < rows.size() && !diag_.Full(); ++i)
      Fill(*rows[i], records[places ? (*places)[i] : i]);
    if (!places) {
      // Numbered records stay where their numbers put them. Others are sorted within the first
      // `count` slots, and equal years keep the input's order: 1450, 1200, 1450 becomes 1200 and
      // then the two 1450s as given.
      std::stable_sort(records.begin(), records.begin() + count,
                       [](const Rec& a, const Rec& b) { return a.startYear < b.startYear; });
    }
  }

  const ImportRules& rules_;
  Diagnostics& diag_;
  Dataset& d_;
  // Pointers into the vector passed to Run, one list per table in input order; that vector must
  // stay unchanged while building.
  std::array<Rows, kAllTables.size()> rows_;
  // Filled for factions and groups alone; the lists of the other tables stay empty.
  std::array<std::vector<std::string>, kAllTables.size()> spreadsheetNames_;
  std::array<std::string, kLinkFields.size()> linkWhat_;  // what a link must be, for messages
};

// Places each label at its field's own value, the index Label uses, so the order of AllFields
// doesn't matter.
FieldLabels LabelsFrom(bool json) {
  FieldLabels labels;
  for (const FieldInfo& info : AllFields())
    labels[static_cast<size_t>(info.field)] = std::string(json ? info.jsonKey : info.csvColumn);
  return labels;
}

}  // namespace

bool RowLimits::Admit(TableKind table, size_t at, Diagnostics& diagnostics) {
  size_t& count = counts_[static_cast<size_t>(table)];
  // The count is not raised on a refusal and so never passes the limit. Each further row of that
  // table is refused with another error, so a reader should stop at the first false.
  if (count == LimitOf(table)) {
    diagnostics.Fail(at, TooMany(table));
    return false;
  }
  ++count;
  return true;
}

FieldLabels JsonLabels() { return LabelsFrom(true); }
FieldLabels CsvLabels() { return LabelsFrom(false); }

// A fresh Builder for each call, so nothing carries over from one import to the next.
bool BuildDataset(const std::vector<InputRow>& rows, const ImportRules& rules, Diagnostics& diagnostics,
                  Dataset& dataset) {
  return Builder(rules, diagnostics, dataset).Run(rows);
}

}  // namespace zr
