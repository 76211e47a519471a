/*
 * Walks a dataset and hands its fields to a RowSink, so that an output format need not know how
 * records are stored. Each row is enclosed by BeginRow and EndRow; people and events come first,
 * then the category tables in the order of kAllTables. The order of the calls within a row is part
 * of what a sink is promised.
 */
#include "interchange/data_rows.h"

namespace zr {
namespace {

void PutKind(RowSink& sink, Field word, Field number, DateKind kind) {
  const std::string_view name = KindWord(kind);
  if (name.empty()) {
    // A kind without a word puts its number in the word field too, so the field is not left empty.
    sink.Number(word, kind);
  } else {
    sink.Word(word, name);
  }
  sink.Number(number, kind);
}

void PutLink(RowSink& sink, const Dataset& d, const LinkField& link, int16_t k) {
  sink.Number(link.number, k);
  // The number is written even when it is no link, but only a link may index the table.
  if (CategoryTable::IsLink(k)) sink.Text(link.name, CategoryTableOf(d, link.table)[k].name);
}

template <typename Rec>
void PutCommon(RowSink& sink, int n, const Rec& rec) {
  sink.Number(Field::Number, n);
  sink.Text(Field::Name, rec.name);
  sink.Number(Field::StartYear, rec.startYear);
  PutKind(sink, Field::StartKind, Field::StartKindNumber, rec.startKind);
  sink.Number(Field::EndYear, rec.endYear);
  PutKind(sink, Field::EndKind, Field::EndKindNumber, rec.endKind);
  sink.Text(Field::Description1, rec.description1);
  sink.Text(Field::Description2, rec.description2);
}

// Keeps the loops within the records a dataset can hold: -3 gives no rows, and a count above
// kMaxRecords gives kMaxRecords.
int Count(int16_t count) { return count < 0 ? 0 : (count > kMaxRecords ? kMaxRecords : count); }

}  // namespace

bool IsUnsetEntry(const CategoryEntry& entry) { return entry.name.empty() && entry.color == CategoryEntry{}.color; }

void WriteRows(const Dataset& d, RowSink& sink, UnsetEntries unset) {
  for (int n = 1; n <= Count(d.personCount); ++n) {
    const PersonRec& p = d.Person(n);
    sink.BeginRow(TableKind::People);
    PutCommon(sink, n, p);
    PutLink(sink, d, kLinkFields[0], p.faction);
    PutLink(sink, d, kLinkFields[1], p.vocation);
    sink.EndRow();
  }
  for (int n = 1; n <= Count(d.eventCount); ++n) {
    const EventRec& e = d.Event(n);
    sink.BeginRow(TableKind::Events);
    PutCommon(sink, n, e);
    PutLink(sink, d, kLinkFields[2], e.group);
    PutLink(sink, d, kLinkFields[3], e.nation1);
    PutLink(sink, d, kLinkFields[4], e.nation2);
    sink.EndRow();
  }
  for (const TableKind table : kAllTables) {
    // The people and events in kAllTables were written above.
    if (!IsCategoryTable(table)) continue;
    const CategoryTable& entries = CategoryTableOf(d, table);
    for (int k = 1; k <= kCategoryEntries; ++k) {
      if (unset == UnsetEntries::LeftOut && IsUnsetEntry(entries[k])) continue;
      sink.BeginRow(table);
      sink.Number(Field::Number, k);
      sink.Text(Field::Name, entries[k].name);
      sink.Number(Field::Color, entries[k].color);
      if (const std::string_view name = ColorName(entries[k].color); !name.empty()) sink.Word(Field::ColorName, name);
      sink.EndRow();
    }
  }
}

}  // namespace zr
