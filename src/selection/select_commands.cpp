/*
 * Carries out the Select commands and keeps the `selected` flags of people and events in step with
 * the marked category entries. Flags come from two sources: the user's marks in RunMarkingList, or
 * Derive, which rebuilds them from two category tables. SelectByCategory and the mode toggles
 * change the input of a derivation and then run it, so the change has to come first. Each path but
 * SelectAll also sets the current person or event.
 */
#include "selection/select_commands.h"

#include <algorithm>
#include <string>

#include "app/message.h"
#include "selection/list_items.h"
#include "selection/marking_list.h"

namespace zr {
namespace {

// Keeps the record loops between 1 and kMaxRecords whatever count the dataset holds; a negative
// count gives 0 and the loops do nothing.
int BoundedCount(int16_t count) { return std::clamp<int>(count, 0, kMaxRecords); }

// Selects record i, counting it when it was not selected yet and making it
// current when no record is current.
struct Marker {
  // Refers to the dataset's own field, so the first Mark sets the current record directly; Derive
  // has to zero it beforehand.
  int16_t& current;
  int16_t count = 0;
  template <typename Rec>
  void Mark(Rec& rec, int i) {
    if (!rec.selected) ++count;
    rec.selected = true;
    if (current == 0) current = static_cast<int16_t>(i);
  }
};

// The derivation shared by people and events. The loops run in this order on
// purpose: it decides which record is marked first and becomes current.
// `inFirst(rec, j)` tells whether the record belongs to entry j of the first
// table, `inSecond(rec, k)` the same for the second table. Entries are
// compared by number 1 to 20, so a link outside 1 to 20 matches nothing.
template <typename Rec, typename InFirst, typename InSecond>
int16_t Derive(Rec* recs, int16_t recCount, const CategoryTable& first, const CategoryTable& second, bool orMode,
               int16_t& current, InFirst inFirst, InSecond inSecond) {
  const int n = BoundedCount(recCount);
  for (int i = 1; i <= n; ++i) recs[i - 1].selected = false;
  current = 0;
  Marker marker{current};
  for (int j = 1; j <= kCategoryEntries; ++j) {
    if (orMode) {
      // With faction 1 unmarked and faction 2 marked, j = 1 takes the vocation matches first and j
      // = 2 then adds the people of faction 2. Later passes over the second table find these
      // records already selected and leave the count alone.
      if (first[j].selected) {
        for (int i = 1; i <= n; ++i)
          if (inFirst(recs[i - 1], j)) marker.Mark(recs[i - 1], i);
      } else {
        for (int k = 1; k <= kCategoryEntries; ++k) {
          if (!second[k].selected) continue;
          for (int i = 1; i <= n; ++i)
            if (inSecond(recs[i - 1], k) && !recs[i - 1].selected) marker.Mark(recs[i - 1], i);
        }
      }
    } else if (first[j].selected) {
      // AND mode: a record needs its entry j marked here and a marked entry k as well. An event
      // whose nation1 and nation2 are both marked matches twice, and the test of `selected` lets
      // it through once.
      for (int i = 1; i <= n; ++i) {
        if (!inFirst(recs[i - 1], j)) continue;
        for (int k = 1; k <= kCategoryEntries; ++k)
          if (second[k].selected && inSecond(recs[i - 1], k) && !recs[i - 1].selected) marker.Mark(recs[i - 1], i);
      }
    }
  }
  return marker.count;
}

template <typename Rec>
int16_t LowestSelected(const Rec* recs, int16_t recCount) {
  // Unlike Derive, this goes by record number alone. If person 1 is in faction 5 and person 2 in
  // faction 3, both marked, Derive in OR mode with factions 1 and 2 marked but empty makes person
  // 2 current, while this returns 1.
  const int n = BoundedCount(recCount);
  for (int i = 1; i <= n; ++i)
    if (recs[i - 1].selected) return static_cast<int16_t>(i);
  return 0;
}

}  // namespace

int16_t DerivePeopleFlags(Dataset& d) {
  return Derive(
      d.people.data(), d.personCount, d.factions, d.vocations, d.peopleOrMode, d.currentPerson,
      [](const PersonRec& p, int j) { return p.faction == j; },
      [](const PersonRec& p, int k) { return p.vocation == k; });
}

int16_t DeriveEventFlags(Dataset& d) {
  return Derive(
      d.events.data(), d.eventCount, d.groups, d.nations, d.eventsOrMode, d.currentEvent,
      [](const EventRec& e, int j) { return e.group == j; },
      [](const EventRec& e, int k) { return e.nation1 == k || e.nation2 == k; });
}

void DerivePeopleSelection(AppContext& ctx) {
  const int16_t count = DerivePeopleFlags(ctx.dataset);
  ShowMessage(ctx, std::to_string(count) + " people selected.", ctx.shell.messageSeconds);
}

void DeriveEventSelection(AppContext& ctx) {
  const int16_t count = DeriveEventFlags(ctx.dataset);
  ShowMessage(ctx, std::to_string(count) + " events selected.", ctx.shell.messageSeconds);
}

// Sets the flags directly instead of deriving them, so records without any category link are
// selected too. The current records stay as they are.
void SelectAll(AppContext& ctx) {
  ShowMessage(ctx, "All people and events are selected.", ctx.shell.messageSeconds);
  Dataset& d = ctx.dataset;
  for (CategoryTable* table : {&d.factions, &d.vocations, &d.groups, &d.nations})
    for (int k = 1; k <= kCategoryEntries; ++k) (*table)[k].selected = true;
  for (int i = 1; i <= BoundedCount(d.personCount); ++i) d.Person(i).selected = true;
  for (int i = 1; i <= BoundedCount(d.eventCount); ++i) d.Event(i).selected = true;
}

void ToggleFactionVocationMode(AppContext& ctx) {
  bool& orMode = ctx.dataset.peopleOrMode;
  // Flipped in the dataset before DerivePeopleSelection, which reads the mode from there.
  orMode = !orMode;
  ShowMessage(ctx, orMode ? "Selecting people by factions OR vocations." : "Selecting people by factions AND vocations.",
              ctx.shell.messageSeconds);
  DerivePeopleSelection(ctx);
}

void ToggleGroupNationMode(AppContext& ctx) {
  bool& orMode = ctx.dataset.eventsOrMode;
  orMode = !orMode;
  ShowMessage(ctx, orMode ? "Selecting events by groups OR nations." : "Selecting events by groups AND nations.",
              ctx.shell.messageSeconds);
  DeriveEventSelection(ctx);
}

void SelectPeople(AppContext& ctx) {
  Dataset& d = ctx.dataset;
  RunMarkingList(ctx, table::People, kMarkingMode);
  // Runs after Escape as well; the flags are then unchanged and the lowest selected person becomes
  // current.
  d.currentPerson = LowestSelected(d.people.data(), d.personCount);
}

void SelectEvents(AppContext& ctx) {
  Dataset& d = ctx.dataset;
  RunMarkingList(ctx, table::Events, kMarkingMode);
  d.currentEvent = LowestSelected(d.events.data(), d.eventCount);
}

void SelectByCategory(AppContext& ctx, const CategorySelection& selection) {
  // The derivation below follows however the list was left, and it replaces people or event flags
  // that were marked by hand.
  RunMarkingList(ctx, selection.list, kMarkingMode);
  ctx.dataset.*selection.current = 0;
  selection.derive(ctx);
}

}  // namespace zr
