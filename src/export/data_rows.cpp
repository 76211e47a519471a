/*
 * Turns a dataset into a stream of rows that a writer receives through a callback.
 * ForEachOutputRow builds a fresh row for each record or category entry and passes it to emit
 * before making the next, so a writer that needs a row later must copy it. Fields that a table
 * does not set stay absent, and names and descriptions are converted from CP437 to UTF-8 on the
 * way.
 */
#include "export/data_rows.h"

#include "export/unicode_text.h"

namespace zr {
namespace {

OutputValue Number(int64_t n) { return OutputValue{true, true, n, {}}; }
OutputValue Text(std::string text) { return OutputValue{true, false, 0, std::move(text)}; }

void PutKind(OutputRow& row, Field word, Field number, DateKind kind) {
  const std::string_view name = KindWord(kind);
  // The word field can hold a number, so readers must test the value's number flag and not assume
  // a text.
  row[word] = name.empty() ? Number(kind) : Text(std::string(name));
  row[number] = Number(kind);
}

void PutLink(OutputRow& row, const Dataset& d, const LinkField& link, int16_t k) {
  row[link.number] = Number(k);
  const CategoryTable& table = CategoryTableOf(d, link.table);
  // The table is indexed only once IsLink accepts k. The number is stored either way, so a link
  // outside the table keeps its value.
  if (CategoryTable::IsLink(k)) row[link.name] = Text(Cp437ToUtf8Text(table[k].name));
}

template <typename Rec>
void PutCommon(OutputRow& row, int n, const Rec& rec) {
  row[Field::Number] = Number(n);
  row[Field::Name] = Text(Cp437ToUtf8Text(rec.name));
  row[Field::StartYear] = Number(rec.startYear);
  PutKind(row, Field::StartKind, Field::StartKindNumber, rec.startKind);
  row[Field::EndYear] = Number(rec.endYear);
  PutKind(row, Field::EndKind, Field::EndKindNumber, rec.endKind);
  row[Field::Description1] = Text(Cp437ToUtf8Text(rec.description1));
  row[Field::Description2] = Text(Cp437ToUtf8Text(rec.description2));
}

// Keeps the loops inside the record tables whatever count is stored: -3 gives no rows, and a count
// above kMaxRecords gives kMaxRecords.
int Count(int16_t count) { return count < 0 ? 0 : (count > kMaxRecords ? kMaxRecords : count); }

}  // namespace

void ForEachOutputRow(const Dataset& d, const std::function<void(const OutputRow&)>& emit) {
  for (int n = 1; n <= Count(d.personCount); ++n) {
    const PersonRec& p = d.Person(n);
    OutputRow row;
    row.table = TableKind::People;
    PutCommon(row, n, p);
    // The fixed indexes depend on the order of kLinkFields: 0 and 1 belong to people, 2 to 4 to
    // events.
    PutLink(row, d, kLinkFields[0], p.faction);
    PutLink(row, d, kLinkFields[1], p.vocation);
    emit(row);
  }
  for (int n = 1; n <= Count(d.eventCount); ++n) {
    const EventRec& e = d.Event(n);
    OutputRow row;
    row.table = TableKind::Events;
    PutCommon(row, n, e);
    PutLink(row, d, kLinkFields[2], e.group);
    PutLink(row, d, kLinkFields[3], e.nation1);
    PutLink(row, d, kLinkFields[4], e.nation2);
    emit(row);
  }
  for (const TableKind table : kAllTables) {
    if (!IsCategoryTable(table)) continue;
    const CategoryTable& entries = CategoryTableOf(d, table);
    for (int k = 1; k <= kCategoryEntries; ++k) {
      OutputRow row;
      row.table = table;
      row[Field::Number] = Number(k);
      row[Field::Name] = Text(Cp437ToUtf8Text(entries[k].name));
      row[Field::Color] = Number(entries[k].color);
      if (const std::string_view name = ColorName(entries[k].color); !name.empty())
        row[Field::ColorName] = Text(std::string(name));
      emit(row);
    }
  }
}

}  // namespace zr
