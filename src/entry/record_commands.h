// Add, Edit and Delete over one record table (people or events): the form
// runs over the working variables, the table stays in start-year order, and
// the menu items follow the number of records. What differs between the two
// tables comes from a traits class (see person_entry.cpp, event_entry.cpp).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/app_context.h"
#include "app/menu_ops.h"
#include "app/message.h"
#include "dataset/category_lookup.h"
#include "entry/entry_state.h"
#include "selection/marking_list.h"
#include "toolkit/entry_form.h"

namespace zr {

template <class Traits>
class RecordCommand {
 public:
  using Rec = typename Traits::Rec;

  RecordCommand(AppContext& ctx, EntryWorkingState& work, tk::EntryForm& form)
      : ctx_(ctx), work_(work), form_(form) {}

  // Whether the menu bar must be drawn again at the command's end.
  bool RedrawNeeded() const { return redrawMenu_; }

  void Add() {
    if (RefuseWhenFull()) return;
    Dataset& d = ctx_.dataset;
    int16_t& count = Traits::Count(d);
    ++count;
    Rec& added = Traits::Record(d, count);
    added = Rec{};
    Rec& b = Traits::Buffer(work_);
    b = added;
    work_.nameText.clear();
    work_.descriptionText1.clear();
    work_.descriptionText2.clear();
    b.startYear = 1900;
    b.endYear = 1900;
    b.startKind = kNormal;
    b.endKind = kNormal;
    Traits::SetDefaultLinks(work_);

    try {
      form_.Run();
    } catch (...) {
      // Left without an answer (the terminal went away): the record being
      // made is no record, and the dataset must not keep its place.
      added = Rec{};
      --count;
      throw;
    }

    if (!work_.nameText.empty()) {
      Traits::AnnounceAdding(ctx_, Bounded(work_.nameText, kNameLimit));
      WidenWith(b);
      ReadBackInto(b);
      b.selected = true;
      Traits::Record(d, count) = b;
      if (count > 1) Traits::SortIntoPlace(d, count);
      Traits::AfterAdding(ctx_, redrawMenu_);
      d.dirty = true;
    } else {
      added = Rec{};
      --count;
    }
    MatchAddItem();
  }

  void Edit() {
    const int16_t n = PickRecord();
    if (n == 0) return;
    Dataset& d = ctx_.dataset;
    const Rec& record = Traits::Record(d, n);
    const int16_t oldStartYear = record.startYear;
    Rec& b = Traits::Buffer(work_);
    b = record;
    // A kind the form cannot take (from a file) is shown, and kept, as exact.
    b.startKind = ShownKind(b.startKind);
    b.endKind = ShownKind(b.endKind);
    work_.nameText = record.name;
    work_.descriptionText1 = record.description1;
    work_.descriptionText2 = record.description2;
    Traits::LinksToTexts(record, work_);

    form_.Run();

    ReadBackInto(b);
    WidenWith(b);
    if (b.startYear != oldStartYear) {
      int16_t& count = Traits::Count(d);
      Traits::RemoveAt(d, n);
      ++count;
      Traits::Record(d, count) = b;
      Traits::SortIntoPlace(d, count);
    } else {
      Traits::Record(d, n) = b;
    }
    d.dirty = true;
  }

  void Delete() {
    const int16_t n = PickRecord();
    if (n == 0) return;
    Dataset& d = ctx_.dataset;
    if (!AskYesNo(ctx_, "Delete " + Traits::Record(d, n).name + "? (Y/N)")) {
      ShowMessage(ctx_, "Delete cancelled", ctx_.shell.messageSeconds);
      return;
    }
    Traits::RemoveAt(d, n);
    d.dirty = true;
    if (Traits::Count(d) == 0) Traits::AfterRemovingTheLast(ctx_, redrawMenu_);
    MatchAddItem();
  }

 private:
  // Add follows whether the table has room (Open and New set it too).
  void MatchAddItem() {
    if (MatchAddItemsToCounts(ctx_)) redrawMenu_ = true;
  }

  // Add never runs on a full table, whatever state its menu item is in.
  bool RefuseWhenFull() {
    if (Traits::Count(ctx_.dataset) < kMaxRecords) return false;
    MatchAddItem();
    ShowMessage(ctx_, Traits::kFullMessage, ctx_.shell.messageSeconds);
    return true;
  }

  // The record the user picks becomes current; 0 when none was picked.
  int16_t PickRecord() {
    Dataset& d = ctx_.dataset;
    int16_t chosen = RunMarkingList(ctx_, Traits::kListKind, kPickingMode);
    if (chosen < 0 || chosen > Traits::Count(d)) chosen = 0;
    Traits::Current(d) = chosen;
    return chosen;
  }

  // The working texts become the record's texts, the category fields its links.
  void ReadBackInto(Rec& b) {
    b.name = Bounded(work_.nameText, kNameLimit);
    b.description1 = Bounded(work_.descriptionText1, kDescriptionLimit);
    b.description2 = Bounded(work_.descriptionText2, kDescriptionLimit);
    Traits::TextsToLinks(work_, b);
  }

  void WidenWith(const Rec& b) {
    WidenYearRange(ctx_.dataset, b.startYear);
    WidenYearRange(ctx_.dataset, b.endYear);
  }

  AppContext& ctx_;
  EntryWorkingState& work_;
  tk::EntryForm& form_;
  bool redrawMenu_ = false;
};

// One People or Event command from start to end: the mouse for entry
// screens, the form built (a failure is shown with `buildError` and the
// status, and nothing else happens), Add, Edit or Delete, then the
// common ending: the form disposed of, the menu drawn again when noted, the
// dataset marked changed, the mouse cursor hidden.
template <class Traits, class BuildForm>
void RunRecordEntryCommand(AppContext& ctx, RecordAction action, BuildForm build, const char* buildError) {
  EnableMouse(ctx, tk::MouseContext::EntryScreens);
  EntryWorkingState work;
  std::unique_ptr<tk::EntryForm> form;
  if (const int status = build(ctx, work, form); status != 0) {
    ShowMessage(ctx, buildError + std::to_string(status), static_cast<int16_t>(2 * ctx.shell.messageSeconds));
    return;
  }
  RecordCommand<Traits> command(ctx, work, *form);
  switch (action) {
    case RecordAction::Add: command.Add(); break;
    case RecordAction::Edit: command.Edit(); break;
    case RecordAction::Delete: command.Delete(); break;
  }
  form.reset();
  if (command.RedrawNeeded()) RedrawMenu(ctx);
  ctx.dataset.dirty = true;
  HideMouse(ctx);
}

}  // namespace zr
