/*
 * Keeps the choice of colour scheme for people and for events in the shell state and turns it into
 * a colour for a single record. A scheme names one category link of the record, and that link is
 * looked up in the matching category table. The charts take both schemes as a ColorSchemes value,
 * so drawing needs no AppContext.
 */
#include "timeline/color_schemes.h"

#include <string>
#include <string_view>

#include "app/command_codes.h"
#include "app/message.h"
#include "dataset/category_lookup.h"

namespace zr {

namespace {

// The word the confirmation message uses for a scheme; empty for a code
// that names none.
std::string_view SchemeWord(int16_t code) {
  switch (code) {
    case code::ColorFactions: return "faction";
    case code::ColorVocations: return "vocation";
    case code::ColorGroup: return "group";
    case code::ColorNation1: return "nation 1";
    case code::ColorNation2: return "nation 2";
    default: return {};
  }
}

bool IsPeopleScheme(int16_t code) { return code == code::ColorFactions || code == code::ColorVocations; }
bool IsEventScheme(int16_t code) {
  return code == code::ColorGroup || code == code::ColorNation1 || code == code::ColorNation2;
}

}  // namespace

void SetColorScheme(AppContext& ctx, int16_t code, int16_t kind) {
  // A code that does not belong to the kind is refused, so a scheme always
  // names one of the kind's own category links.
  if (kind == table::People && IsPeopleScheme(code)) {
    ctx.shell.peopleColorScheme = code;
  } else if (kind == table::Events && IsEventScheme(code)) {
    ctx.shell.eventColorScheme = code;
  } else {
    return;
  }
  // Reached only for an accepted code, so SchemeWord has a word for it. The message stays for two
  // units, 2 seconds with the value StartUp sets.
  ShowMessage(ctx, "Will use " + std::string(SchemeWord(code)) + " for colors",
              static_cast<int16_t>(2 * ctx.shell.messageSeconds));
}

ColorSchemes SchemesOf(const AppContext& ctx) {
  return ColorSchemes{ctx.shell.peopleColorScheme, ctx.shell.eventColorScheme};
}

uint8_t RecordColor(const Dataset& d, ColorSchemes schemes, int16_t kind, int n) {
  if (kind == table::People) {
    // Records count from 1. The second limit guards the table itself, in case the stored count is
    // larger than its capacity; such numbers get colour 7 like any other that names no record.
    if (n < 1 || n > d.personCount || n > kMaxRecords) return 7;
    const PersonRec& p = d.Person(n);
    return schemes.people == code::ColorVocations ? LinkedColor(d.vocations, p.vocation)
                                                              : LinkedColor(d.factions, p.faction);
  }
  if (kind == table::Events) {
    if (n < 1 || n > d.eventCount || n > kMaxRecords) return 7;
    const EventRec& e = d.Event(n);
    switch (schemes.events) {
      case code::ColorNation1: return LinkedColor(d.nations, e.nation1);
      case code::ColorNation2: return LinkedColor(d.nations, e.nation2);
      // Any other scheme value falls back to the group, just as people fall back to the faction.
      default: return LinkedColor(d.groups, e.group);
    }
  }
  return 7;
}

uint8_t RecordColor(const AppContext& ctx, int16_t kind, int n) {
  return RecordColor(ctx.dataset, SchemesOf(ctx), kind, n);
}

}  // namespace zr
