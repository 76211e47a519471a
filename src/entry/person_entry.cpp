#include "entry/person_entry.h"

#include <new>
#include <string>

#include "dataset/category_lookup.h"
#include "selection/marking_list.h"
#include "shell/command_codes.h"
#include "shell/menu_ops.h"
#include "shell/message.h"

namespace zr {
namespace {

constexpr int16_t kPeopleKind = 2;

struct PersonCommand {
  AppContext& ctx;
  EntryWorkingState& work;
  tk::EntryForm& form;
  bool redrawMenu = false;

  Dataset& data() { return ctx.dataset; }
  int16_t seconds() const { return ctx.shell.messageSeconds; }

  // The working texts become the record's texts and the category fields its links.
  void ReadBackInto(PersonRec& buffer) {
    buffer.name = Bounded(work.NameText, kNameLimit);
    buffer.description1 = Bounded(work.DescriptionText1, kDescriptionLimit);
    buffer.description2 = Bounded(work.DescriptionText2, kDescriptionLimit);
    buffer.faction = CategoryNumberValue(work.CategoryNumberText1);
    buffer.vocation = CategoryNumberValue(work.CategoryNumberText2);
  }

  void WidenWith(const PersonRec& buffer) {
    WidenYearRange(data(), buffer.startYear);
    WidenYearRange(data(), buffer.endYear);
  }

  // A table loaded full leaves Add enabled until it is tried: it is refused
  // and disabled then.
  bool RefuseWhenFull() {
    if (data().personCount < kMaxRecords) return false;
    DisableItem(ctx, code::PersonAdd);
    redrawMenu = true;
    ShowMessage(ctx, "No room for more people (600 at most)", seconds());
    return true;
  }

  void Add() {
    if (RefuseWhenFull()) return;
    Dataset& d = data();
    ++d.personCount;
    PersonRec& added = d.Person(d.personCount);
    added = PersonRec{};
    work.PersonBuffer = added;
    work.NameText.clear();
    work.DescriptionText1.clear();
    work.DescriptionText2.clear();
    PersonRec& b = work.PersonBuffer;
    b.startYear = 1900;
    b.endYear = 1900;
    b.startKind = kNormal;
    b.endKind = kNormal;
    work.CategoryNumberText1 = "1";
    work.CategoryNumberText2 = "1";

    form.Run();

    if (!work.NameText.empty()) {
      ShowMessage(ctx, "Adding " + Bounded(work.NameText, kNameLimit), seconds());
      WidenWith(b);
      ReadBackInto(b);
      b.selected = true;
      d.Person(d.personCount) = b;
      if (d.personCount > 1) SortPersonIntoPlace(d, d.personCount);
      EnableItem(ctx, code::PersonEdit);
      EnableItem(ctx, code::PersonDelete);
      d.dirty = true;
    } else {
      added = PersonRec{};
      --d.personCount;
    }
    if (d.personCount >= kMaxRecords) {
      DisableItem(ctx, code::PersonAdd);
      redrawMenu = true;
    }
  }

  // The person the user picks becomes current; 0 when none was picked.
  int16_t PickPerson() {
    Dataset& d = data();
    int16_t chosen = RunMarkingList(ctx, kPeopleKind, kPickingMode);
    if (chosen < 0 || chosen > d.personCount) chosen = 0;
    d.currentPerson = chosen;
    return chosen;
  }

  void Edit() {
    const int16_t n = PickPerson();
    if (n == 0) return;
    Dataset& d = data();
    const PersonRec& record = d.Person(n);
    const int16_t oldStartYear = record.startYear;
    PersonRec& b = work.PersonBuffer;
    b = record;
    // A kind the form cannot take (from a file) is shown, and kept, as exact.
    b.startKind = ShownKind(b.startKind);
    b.endKind = ShownKind(b.endKind);
    work.NameText = record.name;
    work.DescriptionText1 = record.description1;
    work.DescriptionText2 = record.description2;
    work.CategoryNumberText1 = std::to_string(record.faction);
    work.CategoryNumberText2 = std::to_string(record.vocation);

    form.Run();

    ReadBackInto(b);
    WidenWith(b);
    if (b.startYear != oldStartYear) {
      RemovePersonAt(d, n);
      ++d.personCount;
      d.Person(d.personCount) = b;
      SortPersonIntoPlace(d, d.personCount);
    } else {
      d.Person(n) = b;
    }
    d.dirty = true;
  }

  void Delete() {
    const int16_t n = PickPerson();
    if (n == 0) return;
    Dataset& d = data();
    ShowMessage(ctx, "Delete " + d.Person(n).name + "? (Y/N)", 0);
    if (!ctx.shell.answerYes) {
      ShowMessage(ctx, "Delete cancelled", seconds());
      return;
    }
    RemovePersonAt(d, n);
    d.dirty = true;
    if (d.personCount == 0) {
      DisableItem(ctx, code::PersonEdit);
      DisableItem(ctx, code::PersonDelete);
      redrawMenu = true;
    }
    if (d.personCount < kMaxRecords && !ctx.menu.IsEnabled(code::PersonAdd)) {
      EnableItem(ctx, code::PersonAdd);
      redrawMenu = true;
    }
  }
};

}  // namespace

int BuildPersonForm(AppContext& ctx, EntryWorkingState& work, std::unique_ptr<tk::EntryForm>& form) {
  try {
    form = std::make_unique<tk::EntryForm>(ctx.ui, RecordFormWindow({5, 11, 70, 17}));
    PersonRec& b = work.PersonBuffer;
    AddDatedRecordFields(*form, work, {"Name", &b.startYear, &b.startKind, &b.endYear, &b.endKind});
    form->AddPickField({6, 16, 2, "Faction"}, work.CategoryNumberText1, CategoryPickList(ctx.dataset.factions));
    form->AddPickField({7, 16, 2, "Vocation"}, work.CategoryNumberText2, CategoryPickList(ctx.dataset.vocations));
    return form->Status();
  } catch (const std::bad_alloc&) {
    form.reset();
    return tk::kFormNoMemory;
  }
}

void SortPersonIntoPlace(Dataset& dataset, int n) { SortIntoPlace(dataset.people, n); }

void RemovePersonAt(Dataset& dataset, int n) {
  RemoveAt(dataset.people, dataset.personCount, dataset.currentPerson, n);
}

void PersonEntryCommand(AppContext& ctx, int16_t code) {
  EnableMouse(ctx, 2);
  EntryWorkingState work;
  std::unique_ptr<tk::EntryForm> form;
  if (const int status = BuildPersonForm(ctx, work, form); status != 0) {
    ShowMessage(ctx, "Error initializing People entry form: " + std::to_string(status),
                static_cast<int16_t>(2 * ctx.shell.messageSeconds));
    return;
  }
  PersonCommand command{ctx, work, *form};
  switch (code) {
    case code::PersonAdd: command.Add(); break;
    case code::PersonEdit: command.Edit(); break;
    case code::PersonDelete: command.Delete(); break;
    default: break;
  }
  form.reset();
  if (command.redrawMenu) RedrawMenu(ctx);
  ctx.dataset.dirty = true;
  HideMouse(ctx);
}

}  // namespace zr
