/*
 * Writes the bodies of the printed listings through LineOutput, one call per printed line. The
 * listings by faction, vocation, group and nation share PrintGrouped, handing it a table, the
 * selected records, a membership test and a record printer; the others loop over the selected
 * records themselves. The caller prints the page header first, so a body starts directly with its
 * own text. A failed write leaves by PrintStopped, which nothing here catches, so the rest of the
 * listing is skipped.
 */
#include "reports/listings.h"

#include <functional>
#include <string>

#include "dataset/category_lookup.h"
#include "reports/output_conventions.h"
#include "reports/selected_records.h"

namespace zr {
namespace {

// "name start-end": the opening of both record lines.
template <typename Record>
std::string NameAndYears(const Record& r) {
  return FilledTo(r.name, 20) + " " + RightAligned(r.startYear, 4) + "-" + RightAligned(r.endYear, 4);
}

// An empty text or a single blank passes neither threshold in use. Two blanks pass the events'
// threshold of one blank, but not the people's threshold of two.
void PrintDescription(LineOutput& out, const std::string& text, std::string_view threshold) {
  if (ComparesGreater(text, threshold)) out.Line("  " + text);
}

// Prints every entry, marked or not, unlike PrintGrouped.
void PrintCategorySection(LineOutput& out, std::string_view title, const CategoryTable& table) {
  out.Line(title);
  for (int k = 1; k <= kCategoryEntries; ++k) PrintCategoryLine(out, table, k);
}

// For each marked entry of `table`: its line, the lines of every record in
// `records` that belongs to it, and a line of one blank; a form feed at the end.
void PrintGrouped(LineOutput& out, const CategoryTable& table, const std::vector<int>& records,
                  const std::function<bool(int record, int k)>& belongs,
                  const std::function<void(int record)>& printRecord) {
  // A marked entry with no records still gets its line and the blank after it. A record that
  // belongs to no marked entry is not printed at all, and one that belongs to several is printed
  // under each.
  for (int k = 1; k <= kCategoryEntries; ++k) {
    if (!table[k].selected) continue;
    PrintCategoryLine(out, table, k);
    for (int i : records)
      if (belongs(i, k)) printRecord(i);
    out.Line(" ");
  }
  out.FormFeedLine();
}

// The printing of one record, for PrintGrouped.
std::function<void(int)> PersonPrinter(LineOutput& out, const Dataset& d) {
  // The function holds references, so it must not outlive `out` and `d`; the listings use it only
  // within one PrintGrouped call.
  return [&out, &d](int i) { PrintPersonLines(out, d, i); };
}
std::function<void(int)> EventPrinter(LineOutput& out, const Dataset& d) {
  return [&out, &d](int i) { PrintEventLines(out, d, i); };
}

}  // namespace

void PrintPageHeader(LineOutput& out, const Dataset& dataset) {
  // The form feed comes first, so a header also ends the page before it; PrintAllListing relies on
  // this between its sections.
  out.FormFeedLine();
  out.Line("File: " + dataset.fileName);
  out.Line(" ");
}

void PrintCategoryLine(LineOutput& out, const CategoryTable& table, int k) {
  out.Line(InDecimal(k) + " " + FilledTo(LinkedName(table, k), 20));
}

void PrintPersonLines(LineOutput& out, const Dataset& d, int i) {
  const PersonRec& p = d.Person(i);
  std::string line = NameAndYears(p);
  line += " ";
  line += LinkedName(d.factions, p.faction);
  line += " ";
  line += LinkedName(d.vocations, p.vocation);
  out.Line(line);
  PrintDescription(out, p.description1, "  ");
  PrintDescription(out, p.description2, "  ");
}

void PrintEventLines(LineOutput& out, const Dataset& d, int i) {
  const EventRec& e = d.Event(i);
  std::string line = NameAndYears(e);
  // Three blanks here, where a person's line has one.
  line += "   ";
  line += LinkedName(d.groups, e.group);
  line += " ";
  line += LinkedName(d.nations, e.nation1);
  line += " ";
  line += LinkedName(d.nations, e.nation2);
  out.Line(line);
  PrintDescription(out, e.description1, " ");
  PrintDescription(out, e.description2, " ");
}

bool HasCurrentEvent(const Dataset& d) {
  // The count comes from the dataset and may exceed the table, so the number is held to
  // kMaxRecords as well. Zero means no match here and gives false.
  return d.currentEvent >= 1 && d.currentEvent <= d.eventCount && d.currentEvent <= kMaxRecords;
}

void PrintPeopleListing(LineOutput& out, const Dataset& d) {
  for (int i : SelectedPeople(d)) PrintPersonLines(out, d, i);
  out.Line(" ");
}

void PrintEventsListing(LineOutput& out, const Dataset& d) {
  for (int i : SelectedEvents(d)) PrintEventLines(out, d, i);
  out.Line(" ");
}

void PrintFactionsListing(LineOutput& out, const Dataset& d) {
  // Each person holds one faction number, so a person appears at most once in this listing.
  PrintGrouped(out, d.factions, SelectedPeople(d), [&](int i, int k) { return d.Person(i).faction == k; },
               PersonPrinter(out, d));
}

void PrintVocationsListing(LineOutput& out, const Dataset& d) {
  PrintGrouped(out, d.vocations, SelectedPeople(d), [&](int i, int k) { return d.Person(i).vocation == k; },
               PersonPrinter(out, d));
}

void PrintGroupsListing(LineOutput& out, const Dataset& d) {
  PrintGrouped(out, d.groups, SelectedEvents(d), [&](int i, int k) { return d.Event(i).group == k; },
               EventPrinter(out, d));
}

void PrintNationsListing(LineOutput& out, const Dataset& d) {
  // Under each marked nation once, whether it is the event's first nation,
  // its second, or both.
  PrintGrouped(out, d.nations, SelectedEvents(d),
               [&](int i, int k) { return d.Event(i).nation1 == k || d.Event(i).nation2 == k; }, EventPrinter(out, d));
}

void PrintAllListing(LineOutput& out, const Dataset& d) {
  // The tables are printed whole; the selection limits only the people and events.
  PrintCategorySection(out, "FACTIONS: ", d.factions);
  out.Line(" ");
  PrintCategorySection(out, "VOCATIONS: ", d.vocations);
  PrintPageHeader(out, d);
  out.Line("PEOPLE: ");
  for (int i : SelectedPeople(d)) PrintPersonLines(out, d, i);
  PrintPageHeader(out, d);
  PrintCategorySection(out, "GROUPS: ", d.groups);
  out.Line(" ");
  PrintCategorySection(out, "NATIONS: ", d.nations);
  PrintPageHeader(out, d);
  out.Line("EVENTS: ");
  for (int i : SelectedEvents(d)) PrintEventLines(out, d, i);
  out.Line(" ");
  out.FormFeedLine();
}

void PrintAgesListing(LineOutput& out, const Dataset& d) {
  // PrintReport makes the same test before asking to print; this one keeps d.Event from being
  // called with a number outside the table.
  if (!HasCurrentEvent(d)) return;
  const EventRec& e = d.Event(d.currentEvent);
  out.Line(InDecimal(e.startYear) + " " + e.name + " " + e.description1);
  out.Line("In this year... ");
  for (int i : SelectedPeople(d)) {
    const PersonRec& p = d.Person(i);
    // The starting year counts as 1: for an event of 1066, a person from 1028 is 39, and one from
    // 1067 gets 0 and is left out. A person whose end year is 1066 is still listed.
    const int age = e.startYear - p.startYear + 1;  // in int: no 16-bit wrap
    if (age > 0 && p.endYear >= e.startYear) out.Line("  " + FilledTo(p.name, 20) + " was" + RightAligned(age, 3));
  }
  out.FormFeedLine();
}

}  // namespace zr
