// What a picture of the timeline shows and how it is made.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "pictures/paper.h"
#include "text/words.h"

namespace zr {

// The category whose colours the bars take, as on the screen.
enum class PeopleColors { Faction, Vocation };
enum class EventColors { Group, Nation1, Nation2 };

enum class PictureFormat { Svg, Png, Pdf };

inline constexpr int kDefaultDpi = 150;
inline constexpr int kLowestDpi = 10;
inline constexpr int kHighestDpi = 1200;

struct PictureOptions {
  PeopleColors peopleColors = PeopleColors::Faction;
  EventColors eventColors = EventColors::Group;
  int dpi = kDefaultDpi;    // PNG only
  Paper paper = Paper::A4;  // PDF only: its pages are the paper turned sideways
  std::string title;        // the dataset's file name
  std::string date;         // written after the title, as given
};

// The format an output name asks for by its extension (".svg", ".png" or
// ".pdf", in any case); nothing for another name.
std::optional<PictureFormat> PictureFormatOf(std::string_view path);

// Takes one scheme word: "faction" or "vocation" for people, "group",
// "nation1" or "nation2" for events. False for another word.
bool ApplyColorsWord(std::string_view word, PictureOptions& options);

// The section a scheme word colours, "people" or "events"; nothing for a
// word that is no scheme.
std::optional<std::string_view> ColorsSection(std::string_view word);

}  // namespace zr
