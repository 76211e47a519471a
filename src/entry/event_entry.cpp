#include "entry/event_entry.h"

#include <new>
#include <string>

#include "dataset/category_lookup.h"
#include "selection/marking_list.h"
#include "shell/command_codes.h"
#include "shell/menu_ops.h"
#include "shell/message.h"

namespace zr {
namespace {

constexpr int16_t kEventsKind = 3;

struct EventCommand {
  AppContext& ctx;
  EntryWorkingState& work;
  tk::EntryForm& form;
  bool redrawMenu = false;

  Dataset& data() { return ctx.dataset; }
  int16_t seconds() const { return ctx.shell.messageSeconds; }

  void ReadBackInto(EventRec& buffer) {
    buffer.name = Bounded(work.NameText, kNameLimit);
    buffer.description1 = Bounded(work.DescriptionText1, kDescriptionLimit);
    buffer.description2 = Bounded(work.DescriptionText2, kDescriptionLimit);
    buffer.group = CategoryNumberValue(work.CategoryNumberText1);
    buffer.nation1 = CategoryNumberValue(work.CategoryNumberText2);
    buffer.nation2 = CategoryNumberValue(work.CategoryNumberText3);
  }

  void WidenWith(const EventRec& buffer) {
    WidenYearRange(data(), buffer.startYear);
    WidenYearRange(data(), buffer.endYear);
  }

  // A table loaded full leaves Add enabled until it is tried: it is refused
  // and disabled then.
  bool RefuseWhenFull() {
    if (data().eventCount < kMaxRecords) return false;
    DisableItem(ctx, code::EventAdd);
    redrawMenu = true;
    ShowMessage(ctx, "No room for more events (600 at most)", seconds());
    return true;
  }

  void Add() {
    if (RefuseWhenFull()) return;
    Dataset& d = data();
    ++d.eventCount;
    EventRec& added = d.Event(d.eventCount);
    added = EventRec{};
    work.EventBuffer = added;
    work.NameText.clear();
    work.DescriptionText1.clear();
    work.DescriptionText2.clear();
    EventRec& b = work.EventBuffer;
    b.startYear = 1900;
    b.endYear = 1900;
    b.startKind = kNormal;
    b.endKind = kNormal;
    work.CategoryNumberText1 = "1";
    work.CategoryNumberText2 = "1";
    work.CategoryNumberText3 = "1";

    form.Run();

    if (!work.NameText.empty()) {
      WidenWith(b);
      ReadBackInto(b);
      b.selected = true;
      d.Event(d.eventCount) = b;
      if (d.eventCount > 1) SortEventIntoPlace(d, d.eventCount);
      if (d.eventCount == 1) {
        EnableItem(ctx, code::People);
        EnableItem(ctx, code::PersonEdit);
        EnableItem(ctx, code::PersonDelete);
        if (d.personCount > 0) {
          EnableItem(ctx, code::EventEdit);
          EnableItem(ctx, code::EventDelete);
        }
        redrawMenu = true;
      }
      d.dirty = true;
    } else {
      added = EventRec{};
      --d.eventCount;
    }
    if (d.eventCount >= kMaxRecords) {
      DisableItem(ctx, code::EventAdd);
      redrawMenu = true;
    }
  }

  int16_t PickEvent() {
    Dataset& d = data();
    int16_t chosen = RunMarkingList(ctx, kEventsKind, kPickingMode);
    if (chosen < 0 || chosen > d.eventCount) chosen = 0;
    d.currentEvent = chosen;
    return chosen;
  }

  void Edit() {
    const int16_t n = PickEvent();
    if (n == 0) return;
    Dataset& d = data();
    const EventRec& record = d.Event(n);
    const int16_t oldStartYear = record.startYear;
    EventRec& b = work.EventBuffer;
    b = record;
    // A kind the form cannot take (from a file) is shown, and kept, as exact.
    b.startKind = ShownKind(b.startKind);
    b.endKind = ShownKind(b.endKind);
    work.NameText = record.name;
    work.DescriptionText1 = record.description1;
    work.DescriptionText2 = record.description2;
    work.CategoryNumberText1 = std::to_string(record.group);
    work.CategoryNumberText2 = std::to_string(record.nation1);
    work.CategoryNumberText3 = std::to_string(record.nation2);

    form.Run();

    ReadBackInto(b);
    WidenWith(b);
    if (b.startYear != oldStartYear) {
      RemoveEventAt(d, n);
      ++d.eventCount;
      d.Event(d.eventCount) = b;
      SortEventIntoPlace(d, d.eventCount);
    } else {
      d.Event(n) = b;
    }
    d.dirty = true;
  }

  void Delete() {
    const int16_t n = PickEvent();
    if (n == 0) return;
    Dataset& d = data();
    ShowMessage(ctx, "Delete " + d.Event(n).name + "? (Y/N)", 0);
    if (!ctx.shell.answerYes) {
      ShowMessage(ctx, "Delete cancelled", seconds());
      return;
    }
    RemoveEventAt(d, n);
    d.dirty = true;
    if (d.eventCount == 0) {
      DisableItem(ctx, code::People);
      DisableItem(ctx, code::PersonEdit);
      DisableItem(ctx, code::PersonDelete);
      redrawMenu = true;
    }
    if (d.eventCount < kMaxRecords && !ctx.menu.IsEnabled(code::EventAdd)) {
      EnableItem(ctx, code::EventAdd);
      redrawMenu = true;
    }
  }
};

}  // namespace

int BuildEventForm(AppContext& ctx, EntryWorkingState& work, std::unique_ptr<tk::EntryForm>& form) {
  try {
    form = std::make_unique<tk::EntryForm>(ctx.ui, RecordFormWindow({5, 9, 70, 16}));
    EventRec& b = work.EventBuffer;
    AddDatedRecordFields(*form, work, {"Event", &b.startYear, &b.startKind, &b.endYear, &b.endKind});
    const tk::PickFieldList nations = CategoryPickList(ctx.dataset.nations);
    form->AddPickField({6, 12, 2, "Group"}, work.CategoryNumberText1, CategoryPickList(ctx.dataset.groups));
    form->AddPickField({7, 12, 2, "Nation 1"}, work.CategoryNumberText2, nations);
    form->AddPickField({8, 12, 2, "Nation 2"}, work.CategoryNumberText3, nations);
    return form->Status();
  } catch (const std::bad_alloc&) {
    form.reset();
    return tk::kFormNoMemory;
  }
}

void SortEventIntoPlace(Dataset& dataset, int n) { SortIntoPlace(dataset.events, n); }

void RemoveEventAt(Dataset& dataset, int n) {
  RemoveAt(dataset.events, dataset.eventCount, dataset.currentEvent, n);
}

void EventEntryCommand(AppContext& ctx, int16_t code) {
  EnableMouse(ctx, 2);
  EntryWorkingState work;
  std::unique_ptr<tk::EntryForm> form;
  if (const int status = BuildEventForm(ctx, work, form); status != 0) {
    ShowMessage(ctx, "Error initializing Events entry form: " + std::to_string(status),
                static_cast<int16_t>(2 * ctx.shell.messageSeconds));
    return;
  }
  EventCommand command{ctx, work, *form};
  switch (code) {
    case code::EventAdd: command.Add(); break;
    case code::EventEdit: command.Edit(); break;
    case code::EventDelete: command.Delete(); break;
    default: break;
  }
  form.reset();
  if (command.redrawMenu) RedrawMenu(ctx);
  ctx.dataset.dirty = true;
  HideMouse(ctx);
}

}  // namespace zr
