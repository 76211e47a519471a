/*
 * Reads picture settings from words: the format from the end of a path, the colouring from a
 * keyword. Both compare a lowered copy, so letter case does not matter.
 */
#include "export/picture_options.h"

#include <cctype>
#include <string>

namespace zr {
namespace {

std::string Lowered(std::string_view text) {
  std::string lower;
  // std::tolower is undefined for negative values other than EOF, which a char beyond ASCII can
  // be, hence the cast.
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::optional<PictureFormat> PictureFormatOf(std::string_view path) {
  const std::string lower = Lowered(path);
  if (EndsWith(lower, ".svg")) return PictureFormat::Svg;
  if (EndsWith(lower, ".png")) return PictureFormat::Png;
  if (EndsWith(lower, ".pdf")) return PictureFormat::Pdf;
  return std::nullopt;
}

// A word sets the colours of people or of events and leaves the other choice alone, so two calls
// can set both. An unknown word changes nothing.
bool ApplyColorsWord(std::string_view word, PictureOptions& options) {
  const std::string lower = Lowered(word);
  if (lower == "faction") {
    options.peopleColors = PeopleColors::Faction;
  } else if (lower == "vocation") {
    options.peopleColors = PeopleColors::Vocation;
  } else if (lower == "group") {
    options.eventColors = EventColors::Group;
  } else if (lower == "nation1") {
    options.eventColors = EventColors::Nation1;
  } else if (lower == "nation2") {
    options.eventColors = EventColors::Nation2;
  } else {
    return false;
  }
  return true;
}

}  // namespace zr
