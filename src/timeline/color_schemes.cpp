/*
 * Keeps the chosen colour schemes in the application context and turns a record's number into a
 * colour through the category the record links to. The setters store the choice before announcing
 * it, and the charts take it up when LayOutCharts next draws them with it.
 */
#include "timeline/color_schemes.h"

#include <string>
#include <string_view>

#include "app/message.h"
#include "dataset/category_lookup.h"

namespace zr {

namespace {

// The word the confirmation message uses for a scheme.
std::string_view SchemeWord(PeopleScheme scheme) { return scheme == PeopleScheme::Vocations ? "vocation" : "faction"; }
std::string_view SchemeWord(EventScheme scheme) {
  switch (scheme) {
    case EventScheme::Nation1: return "nation 1";
    case EventScheme::Nation2: return "nation 2";
    case EventScheme::Group: break;
  }
  return "group";
}

void SayScheme(AppContext& ctx, std::string_view word) {
  ShowMessage(ctx, "Will use " + std::string(word) + " for colors", static_cast<int16_t>(2 * ctx.shell.messageSeconds));
}

}  // namespace

void SetPeopleScheme(AppContext& ctx, PeopleScheme scheme) {
  ctx.colorSchemes.peopleColorScheme = scheme;
  SayScheme(ctx, SchemeWord(scheme));
}

void SetEventScheme(AppContext& ctx, EventScheme scheme) {
  ctx.colorSchemes.eventColorScheme = scheme;
  SayScheme(ctx, SchemeWord(scheme));
}

ColorSchemes SchemesOf(const AppContext& ctx) { return ctx.colorSchemes; }

uint8_t RecordColor(const Dataset& d, ColorSchemes schemes, TableKind kind, int n) {
  if (kind == table::People) {
    // Numbers start at 1, and the stored count may exceed the table, so kMaxRecords bounds n too.
    // With 5 people, 0 and 6 both give 7.
    if (n < 1 || n > d.personCount || n > kMaxRecords) return 7;
    const PersonRec& p = d.Person(n);
    return schemes.peopleColorScheme == PeopleScheme::Vocations ? LinkedColor(d.vocations, p.vocation)
                                                     : LinkedColor(d.factions, p.faction);
  }
  if (kind == table::Events) {
    if (n < 1 || n > d.eventCount || n > kMaxRecords) return 7;
    const EventRec& e = d.Event(n);
    switch (schemes.eventColorScheme) {
      case EventScheme::Nation1: return LinkedColor(d.nations, e.nation1);
      case EventScheme::Nation2: return LinkedColor(d.nations, e.nation2);
      case EventScheme::Group: break;
    }
    // Reached for Group and also for a scheme value outside the enumerators, so such a value still
    // gets a group colour.
    return LinkedColor(d.groups, e.group);
  }
  // A kind without a scheme gets the same 7 as a number out of range.
  return 7;
}

uint8_t RecordColor(const AppContext& ctx, TableKind kind, int n) {
  return RecordColor(ctx.dataset, SchemesOf(ctx), kind, n);
}

}  // namespace zr
