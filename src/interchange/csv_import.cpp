/*
 * Reads a CSV text into input rows and has BuildDataset make the dataset from them. The header
 * decides between the full and the plain form and fills columns_ with one entry per header field;
 * later rows are matched to it by position, so the header has to be read first. Faults are
 * gathered in the shared Diagnostics as byte offsets, and reading goes on past a faulty row so
 * that one run reports as many as it can. Locate comes last, over the same bytes.
 */
#include "interchange/csv_import.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "interchange/csv_format.h"
#include "interchange/import_rows.h"

namespace zr {
namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The rows are read once: their texts move into the fields.
FieldValue CellOf(CsvField& field) {
  FieldValue v;
  v.type = FieldValue::Type::Cell;
  // The cell's text is gone after this, so a cell that feeds two fields must be copied before the
  // call, as PlainRow does for the kind column.
  v.text = std::move(field.text);
  v.at = field.at;
  return v;
}

// What each column of a form holds.
struct Column {
  std::optional<Field> field;  // none: the table or type column, or one not read
  bool table = false;          // "table" (full form) or "type" (plain form)
  bool kind = false;           // the plain form's kind of both years
  bool category = false;       // the plain form's category of people and events
  bool factionOnly = false;    // "faction": of people only
  bool groupOnly = false;      // "group": of events only
};

// Good for one Run: the reader moves through the text once and columns_ is only added to. It holds
// views of the bytes and a reference to the diagnostics, so both must outlive it.
class CsvRows {
 public:
  CsvRows(std::string_view bytes, Diagnostics& diagnostics) : bytes_(bytes), reader_(bytes), diag_(diagnostics) {}

  // True only when the text was read to its end, no row had a fault and BuildDataset succeeded.
  bool Run(Dataset& dataset) {
    CsvRow header;
    if (!reader_.Next(header)) {
      // Next also returns false on a fault of the text, which ReaderFault reports; this message is
      // for a text with no rows at all.
      if (reader_.Ok()) diag_.Fail(kWholeInput, "the file holds no header row");
      ReaderFault();
      return false;
    }
    plain_ = !HasColumn(header, "table");
    if (!(plain_ ? PlainHeader(header) : FullHeader(header))) return false;
    std::vector<InputRow> input;
    // Only a guess to save reallocations: 20,000 bytes reserve 116 rows. The cap keeps a huge file
    // from reserving more rows than are admitted.
    input.reserve(std::min(bytes_.size() / 200 + 16, RowLimits::kMostRows));  // a row takes a few hundred bytes
    CsvRow row;
    RowLimits limits;
    while (!diag_.Full() && reader_.Next(row)) {
      // Must come before the count of fields, or a row of commas alone with a different number of
      // them would be a fault.
      if (row.Empty()) continue;
      // FullRow and PlainRow index the row's fields by the positions in columns_, so a row of
      // another length must not reach them.
      if (row.fields.size() != columns_.size()) {
        diag_.Fail(row.at, std::to_string(row.fields.size()) + (row.fields.size() == 1 ? " field" : " fields") +
                               " where the header has " + std::to_string(columns_.size()));
        continue;
      }
      // The row is filled in place and taken off again when it is refused, so input holds only
      // rows that were read without a fault and admitted.
      InputRow& in = input.emplace_back();
      if (!(plain_ ? PlainRow(row, in) : FullRow(row, in))) {
        input.pop_back();
      } else if (!limits.Admit(in.table, in.at, diag_)) {
        input.pop_back();
        break;  // the rest of a file this large is not read
      }
    }
    // Every fault is reported, of whatever kind: the rows read before a
    // fault of the text, or beside rows with faults, are still checked.
    const bool readWhole = ReaderFault();
    if (diag_.Full()) return false;
    ImportRules rules;
    rules.source = bytes_;
    rules.labels = labels_;
    rules.spreadsheet = plain_;
    // Settled before BuildDataset adds faults of its own. BuildDataset still runs on a partial
    // input, for its checks, but the return value is then false whatever it says.
    rules.partial = !readWhole || diag_.Failed();
    return BuildDataset(input, rules, diag_, dataset) && readWhole && !rules.partial;
  }

 private:
  // False after a fault of the text itself, which is reported.
  bool ReaderFault() {
    if (reader_.Ok()) return true;
    diag_.Fail(reader_.ErrorAt(), reader_.Error());
    return false;
  }

  static bool HasColumn(const CsvRow& header, std::string_view name) {
    for (const CsvField& f : header.fields)
      if (SameWord(TrimBlanks(f.text), name)) return true;
    return false;
  }

  // Each column at most once.
  bool Unique(const CsvRow& header) {
    // Compares each name with those before it, so the fault is placed at the later of the two.
    // Header cells without a name may repeat.
    for (size_t i = 0; i < header.fields.size(); ++i)
      for (size_t j = 0; j < i; ++j)
        if (!header.fields[i].text.empty() && SameWord(header.fields[i].text, header.fields[j].text)) {
          diag_.Fail(header.fields[i].at, "column " + Quoted(header.fields[i].text) + " is given twice");
          return false;
        }
    return true;
  }

  // Goes on after the first missing column, so that each one is reported.
  bool Needs(const CsvRow& header, std::initializer_list<std::string_view> names) {
    bool ok = true;
    for (const std::string_view name : names) {
      if (HasColumn(header, name)) continue;
      diag_.Fail(header.at, "the header has no column " + Quoted(name) + OtherSeparator(header));
      ok = false;
    }
    return ok;
  }

  // Some spreadsheets write semicolons or tabs between the fields.
  static std::string OtherSeparator(const CsvRow& header) {
    // A header in which no comma was found is a single field: "name;start;end" arrives whole, and
    // the semicolon in it gives the hint.
    if (header.fields.size() != 1) return {};
    for (const char c : {';', '\t'})
      if (header.fields[0].text.find(c) != std::string::npos)
        return std::string(" (its fields are separated by ") + (c == ';' ? "semicolons" : "tabs") +
               "; zr reads comma-separated values)";
    return {};
  }

  // Unlike the plain form, an unknown column is an error here. The loop still runs to the end so
  // that the other unknown ones are named too.
  bool FullHeader(const CsvRow& header) {
    labels_ = CsvLabels();
    if (!Unique(header) || !Needs(header, {"table", "name", "start", "end"})) return false;
    for (const CsvField& f : header.fields) {
      Column column;
      if (SameWord(f.text, "table")) {
        column.table = true;
      } else if (const std::optional<Field> field = FieldFromCsvColumn(f.text)) {
        column.field = field;
      } else {
        diag_.Fail(f.at, "unknown column " + Quoted(f.text));
      }
      // Pushed even for an unknown column, since columns_ must stay in step with the header's
      // fields.
      columns_.push_back(column);
    }
    return !diag_.Failed();
  }

  bool PlainHeader(const CsvRow& header) {
    labels_ = CsvLabels();
    if (!Unique(header) || !Needs(header, {"name", "start", "end"})) return false;
    for (const CsvField& f : header.fields) {
      const std::string_view name = f.text;
      Column column;
      if (SameWord(name, "name")) {
        column.field = Field::Name;
      } else if (SameWord(name, "start")) {
        column.field = Field::StartYear;
      } else if (SameWord(name, "end")) {
        column.field = Field::EndYear;
      } else if (SameWord(name, "type")) {
        column.table = true;
      } else if (SameWord(name, "kind")) {
        column.kind = true;
        // One column feeds the kinds of both years, so both fields get the header's own word as
        // their label.
        Label(Field::StartKind, name);
        Label(Field::EndKind, name);
      } else if (SameWord(name, "description")) {
        column.field = Field::Description1;
        Label(Field::Description1, name);
      } else if (SameWord(name, "category") || SameWord(name, "faction") || SameWord(name, "group")) {
        // Exactly one of the three flags is set. A category column labels both the faction and the
        // group field, the other two label just their own.
        column.category = SameWord(name, "category");
        column.factionOnly = SameWord(name, "faction");
        column.groupOnly = SameWord(name, "group");
        if (!column.groupOnly) Label(Field::FactionName, name);
        if (!column.factionOnly) Label(Field::GroupName, name);
      } else {
        diag_.Warn(f.at, "column " + Quoted(name) + " is not read (the columns read are name, start, end, "
                                                    "type, kind, description and category)");
      }
      // A column that is not read is kept with nothing set, and PlainRow passes over its cells.
      columns_.push_back(column);
    }
    // Both would fill the same field of a row, and the later column would overwrite the earlier.
    if (HasColumn(header, "category") && (HasColumn(header, "faction") || HasColumn(header, "group"))) {
      diag_.Fail(header.at, "a category column and a faction or group column: give one or the other");
      return false;
    }
    return true;
  }

  void Label(Field f, std::string_view name) { labels_[static_cast<size_t>(f)] = std::string(name); }

  bool FullRow(CsvRow& row, InputRow& in) {
    in.at = row.at;
    // The table is found in a pass of its own: its column may stand anywhere, and FieldBelongs
    // needs it for the cells to the left as well.
    for (size_t c = 0; c < columns_.size(); ++c) {
      if (!columns_[c].table) continue;
      const std::optional<TableKind> table = TableFromWord(row.fields[c].text);
      if (!table) {
        diag_.Fail(row.fields[c].at, "table: unknown table " + Quoted(row.fields[c].text) +
                                         " (person, event, faction, vocation, group or nation)");
        return false;
      }
      in.table = *table;
    }
    // A misplaced cell does not end the loop, so each one in the row is reported.
    bool ok = true;
    for (size_t c = 0; c < columns_.size(); ++c) {
      const Column& column = columns_[c];
      if (!column.field) continue;
      CsvField& cell = row.fields[c];
      if (FieldBelongs(*column.field, in.table)) {
        in[*column.field] = CellOf(cell);
      } else if (!cell.text.empty()) {
        diag_.Fail(cell.at, std::string(InfoOf(*column.field).csvColumn) + ": a " +
                                std::string(TableWord(in.table)) + " has no such field (leave it empty)");
        ok = false;
      }
    }
    return ok;
  }

  bool PlainRow(CsvRow& row, InputRow& in) {
    in.at = row.at;
    // Without a type column this loop changes nothing and the row keeps the table an InputRow
    // starts with.
    for (size_t c = 0; c < columns_.size(); ++c) {
      if (!columns_[c].table) continue;
      const std::string_view type = TrimBlanks(row.fields[c].text);
      if (type.empty() || SameWord(type, "person") || SameWord(type, "people")) {
        in.table = TableKind::People;
      } else if (SameWord(type, "event") || SameWord(type, "events")) {
        in.table = TableKind::Events;
      } else {
        diag_.Fail(row.fields[c].at, "type: " + Quoted(type) + " is neither person nor event");
        return false;
      }
    }
    const bool person = in.table == TableKind::People;
    for (size_t c = 0; c < columns_.size(); ++c) {
      const Column& column = columns_[c];
      CsvField& cell = row.fields[c];
      if (column.field) {
        in[*column.field] = CellOf(cell);
      } else if (column.kind) {
        // The copy for the start must be made first, because CellOf then moves the text out of the
        // cell.
        in[Field::StartKind] = FieldValue{FieldValue::Type::Cell, cell.text, 0, cell.at};
        in[Field::EndKind] = CellOf(cell);
      } else if (column.category || (column.factionOnly && person) || (column.groupOnly && !person)) {
        // The same category column fills the faction of a person and the group of an event.
        in[person ? Field::FactionName : Field::GroupName] = CellOf(cell);
      } else if ((column.factionOnly || column.groupOnly) && !cell.text.empty()) {
        diag_.Fail(cell.at, std::string(column.factionOnly ? "faction: an event has no faction (give it a group)"
                                                           : "group: a person has no group (give it a faction)"));
        return false;
      }
    }
    return true;
  }

  std::string_view bytes_;
  CsvReader reader_;
  Diagnostics& diag_;
  bool plain_ = false;
  std::vector<Column> columns_;
  FieldLabels labels_;
};

}  // namespace

bool ReadCsvDataset(std::string_view bytes, Diagnostics& diagnostics, Dataset& dataset) {
  const bool built = CsvRows(bytes, diagnostics).Run(dataset);
  // Runs after a failed read too, since the faults need their line and column most then.
  diagnostics.Locate(bytes);
  return built;
}

}  // namespace zr
