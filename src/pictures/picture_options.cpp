/*
 * Maps file extensions and colour-scheme words to picture options, reporting an unknown one to the
 * caller instead of choosing a default.
 */
#include "pictures/picture_options.h"

#include "text/words.h"

namespace zr {

std::optional<PictureFormat> PictureFormatOf(std::string_view path) {
  if (HasExtension(path, ".svg")) return PictureFormat::Svg;
  if (HasExtension(path, ".png")) return PictureFormat::Png;
  if (HasExtension(path, ".pdf")) return PictureFormat::Pdf;
  return std::nullopt;
}

// Each word changes only its own section, so one for people and one for events can be applied in
// turn; an unknown word changes nothing.
bool ApplyColorsWord(std::string_view word, PictureOptions& options) {
  if (SameWord(word, "faction")) {
    options.peopleColors = PeopleColors::Faction;
  } else if (SameWord(word, "vocation")) {
    options.peopleColors = PeopleColors::Vocation;
  } else if (SameWord(word, "group")) {
    options.eventColors = EventColors::Group;
  } else if (SameWord(word, "nation1")) {
    options.eventColors = EventColors::Nation1;
  } else if (SameWord(word, "nation2")) {
    options.eventColors = EventColors::Nation2;
  } else {
    return false;
  }
  return true;
}

// Must accept the same words as ApplyColorsWord.
std::optional<std::string_view> ColorsSection(std::string_view word) {
  if (SameWord(word, "faction") || SameWord(word, "vocation")) return "people";
  if (SameWord(word, "group") || SameWord(word, "nation1") || SameWord(word, "nation2")) return "events";
  return std::nullopt;
}

}  // namespace zr
