/*
 * Adapts the shared record command to events. EventTraits gives it the event table, counter,
 * working buffer and category links, and EventEntryCommand passes BuildEventForm along. The form
 * is built first; Add or Edit then fills the working variables its fields are bound to, runs it
 * and reads them back. Events are numbered from 1 and kept in order of start year.
 */
#include "entry/event_entry.h"

#include <new>
#include <string>

#include "app/command_codes.h"
#include "app/menu_ops.h"
#include "app/message.h"
#include "entry/record_commands.h"

namespace zr {
namespace {

struct EventTraits {
  using Rec = EventRec;
  static constexpr TableKind kListKind = TableKind::Events;
  // The 600 is written out here while the refusal itself tests kMaxRecords, so a change of that
  // limit needs a change of this text.
  static constexpr const char* kFullMessage = "No room for more events (600 at most)";

  static int16_t& Count(Dataset& d) { return d.eventCount; }
  static int16_t& Current(Dataset& d) { return d.currentEvent; }
  static Rec& Record(Dataset& d, int n) { return d.Event(n); }
  static Rec& Buffer(EntryWorkingState& w) { return w.eventBuffer; }
  static void SortIntoPlace(Dataset& d, int n) { SortEventIntoPlace(d, n); }
  static void RemoveAt(Dataset& d, int n) { RemoveEventAt(d, n); }

  static void SetDefaultLinks(EntryWorkingState& w) {
    w.categoryNumberText1 = "1";
    w.categoryNumberText2 = "1";
    w.categoryNumberText3 = "1";
  }
  // Edit calls this before the form runs: group 7 becomes "7", and TextsToLinks turns it back into
  // 7 afterwards.
  static void LinksToTexts(const Rec& r, EntryWorkingState& w) {
    w.categoryNumberText1 = std::to_string(r.group);
    w.categoryNumberText2 = std::to_string(r.nation1);
    w.categoryNumberText3 = std::to_string(r.nation2);
  }
  static void TextsToLinks(const EntryWorkingState& w, Rec& r) {
    r.group = CategoryNumberValue(w.categoryNumberText1);
    r.nation1 = CategoryNumberValue(w.categoryNumberText2);
    r.nation2 = CategoryNumberValue(w.categoryNumberText3);
  }

  // An added event is not announced.
  static void AnnounceAdding(AppContext&, const std::string&) {}
  // The first event makes the People menu usable.
  static void AfterAdding(AppContext& ctx, bool& redrawMenu) {
    if (ctx.dataset.eventCount != 1) return;
    EnableItem(ctx, code::People);
    EnableItem(ctx, code::PersonEdit);
    EnableItem(ctx, code::PersonDelete);
    if (ctx.dataset.personCount > 0) {
      EnableItem(ctx, code::EventEdit);
      EnableItem(ctx, code::EventDelete);
    }
    redrawMenu = true;
  }
  static void AfterRemovingTheLast(AppContext& ctx, bool& redrawMenu) {
    DisableItem(ctx, code::People);
    DisableItem(ctx, code::PersonEdit);
    DisableItem(ctx, code::PersonDelete);
    redrawMenu = true;
  }
};

}  // namespace

int BuildEventForm(AppContext& ctx, EntryWorkingState& work, std::unique_ptr<tk::EntryForm>& form) {
  try {
    form = std::make_unique<tk::EntryForm>(ctx.ui, RecordFormWindow({5, 9, 70, 16}));
    // The command later assigns whole records to this buffer in place, so the addresses handed to
    // the fields stay valid.
    EventRec& b = work.eventBuffer;
    AddDatedRecordFields(*form, work, {"Event", &b.startYear, &b.startKind, &b.endYear, &b.endKind});
    const tk::PickFieldList nations = CategoryPickList(ctx.dataset.nations);
    form->AddPickField({6, 12, 2, "Group"}, work.categoryNumberText1, CategoryPickList(ctx.dataset.groups));
    form->AddPickField({7, 12, 2, "Nation 1"}, work.categoryNumberText2, nations);
    form->AddPickField({8, 12, 2, "Nation 2"}, work.categoryNumberText3, nations);
    return form->Status();
  } catch (const std::bad_alloc&) {
    form.reset();
    return tk::kFormNoMemory;
  }
}

// Events 1 to n - 1 must already be in order. With start years 1200, 1500, 1800 and a new 1300 as
// n = 4, the new event changes places with 1800, then with 1500, and stops as event 2.
void SortEventIntoPlace(Dataset& dataset, int n) { SortIntoPlace(dataset.events, n); }

// With five events and the fifth current, removing event 2 shifts 3 to 5 into places 2 to 4,
// blanks the fifth place and leaves count and current at 4. A number outside 1 to the count
// changes nothing.
void RemoveEventAt(Dataset& dataset, int n) {
  RemoveAt(dataset.events, dataset.eventCount, dataset.currentEvent, n);
}

void EventEntryCommand(AppContext& ctx, RecordAction action) {
  RunRecordEntryCommand<EventTraits>(ctx, action, BuildEventForm, "Error initializing Events entry form: ");
}

}  // namespace zr
