/*
 * Gives the shared record command what is particular to people: their table and counter, the
 * faction and vocation links, the message on adding and the menu items. PersonEntryCommand joins
 * PersonTraits with BuildPersonForm, and the command calls the traits at fixed points around the
 * form's run.
 */
#include "entry/person_entry.h"

#include <new>
#include <string>

#include "app/command_codes.h"
#include "app/menu_ops.h"
#include "app/message.h"
#include "entry/record_commands.h"

namespace zr {
namespace {

struct PersonTraits {
  using Rec = PersonRec;
  static constexpr TableKind kListKind = TableKind::People;
  static constexpr const char* kFullMessage = "No room for more people (600 at most)";

  // A reference, because the command raises and lowers the dataset's own counter through it.
  static int16_t& Count(Dataset& d) { return d.personCount; }
  static int16_t& Current(Dataset& d) { return d.currentPerson; }
  // Add writes the new record through this with n equal to the count, and the sort then reads
  // table slot n - 1, so both must mean the same place.
  static Rec& Record(Dataset& d, int n) { return d.Person(n); }
  static Rec& Buffer(EntryWorkingState& w) { return w.personBuffer; }
  static void SortIntoPlace(Dataset& d, int n) { SortPersonIntoPlace(d, n); }
  static void RemoveAt(Dataset& d, int n) { RemovePersonAt(d, n); }

  // The person form has two category fields, so the third working text is left alone.
  static void SetDefaultLinks(EntryWorkingState& w) {
    w.categoryNumberText1 = "1";
    w.categoryNumberText2 = "1";
  }
  static void LinksToTexts(const Rec& r, EntryWorkingState& w) {
    w.categoryNumberText1 = std::to_string(r.faction);
    w.categoryNumberText2 = std::to_string(r.vocation);
  }
  static void TextsToLinks(const EntryWorkingState& w, Rec& r) {
    r.faction = CategoryNumberValue(w.categoryNumberText1);
    r.vocation = CategoryNumberValue(w.categoryNumberText2);
  }

  // Called once the form has ended with a name, already cut to kNameLimit, and before the record
  // is stored and sorted.
  static void AnnounceAdding(AppContext& ctx, const std::string& name) {
    ShowMessage(ctx, "Adding " + name, ctx.shell.messageSeconds);
  }
  static void AfterAdding(AppContext& ctx, bool&) {
    EnableItem(ctx, code::PersonEdit);
    EnableItem(ctx, code::PersonDelete);
  }
  // Called when a deletion brings the count to 0. The flag only notes the redraw, which happens
  // after the form is disposed of.
  static void AfterRemovingTheLast(AppContext& ctx, bool& redrawMenu) {
    DisableItem(ctx, code::PersonEdit);
    DisableItem(ctx, code::PersonDelete);
    redrawMenu = true;
  }
};

}  // namespace

int BuildPersonForm(AppContext& ctx, EntryWorkingState& work, std::unique_ptr<tk::EntryForm>& form) {
  try {
    form = std::make_unique<tk::EntryForm>(ctx.ui, RecordFormWindow({5, 11, 70, 17}));
    PersonRec& b = work.personBuffer;
    AddDatedRecordFields(*form, work, {"Name", &b.startYear, &b.startKind, &b.endYear, &b.endKind});
    form->AddPickField({6, 16, 2, "Faction"}, work.categoryNumberText1, CategoryPickList(ctx.dataset.factions));
    form->AddPickField({7, 16, 2, "Vocation"}, work.categoryNumberText2, CategoryPickList(ctx.dataset.vocations));
    return form->Status();
  } catch (const std::bad_alloc&) {
    form.reset();
    return tk::kFormNoMemory;
  }
}

void SortPersonIntoPlace(Dataset& dataset, int n) { SortIntoPlace(dataset.people, n); }

// Edit uses this too: when the start year has changed, it removes the person, raises the count
// again, writes the edited record last and sorts it into place.
void RemovePersonAt(Dataset& dataset, int n) {
  RemoveAt(dataset.people, dataset.personCount, dataset.currentPerson, n);
}

void PersonEntryCommand(AppContext& ctx, RecordAction action) {
  // The text ends in a blank because the status number is appended directly to it.
  RunRecordEntryCommand<PersonTraits>(ctx, action, BuildPersonForm, "Error initializing People entry form: ");
}

}  // namespace zr
