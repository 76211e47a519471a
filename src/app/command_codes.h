// The command codes the menu items carry.
#pragma once
#include <cstdint>

namespace zr::code {
inline constexpr int16_t File = 1, People = 2, Event = 3, Reports = 5, Quit = 6;
inline constexpr int16_t PersonAdd = 7, PersonEdit = 8, PersonDelete = 9;
inline constexpr int16_t EventAdd = 10, EventEdit = 11, EventDelete = 12;
inline constexpr int16_t Open = 13, New = 14, About = 15, Save = 17, Select = 18, SelectAll = 19;
inline constexpr int16_t WriteAs = 21, SelectPeople = 22, SelectEvents = 23, SelectGroups = 24;
inline constexpr int16_t SelectFactions = 25, EditFactions = 26, EditGroups = 30;
inline constexpr int16_t ReportAll = 34, ReportAges = 36, ReportGroups = 37, Display = 38;
inline constexpr int16_t SelectNations = 39, SelectVocations = 40, EditVocations = 41, EditNations = 42;
inline constexpr int16_t ReportNations = 43, ReportVocations = 44, ReportPeople = 45, ReportEvents = 46;
inline constexpr int16_t ReportFactions = 4;
inline constexpr int16_t PeopleColors = 47, EventColors = 48;
inline constexpr int16_t ColorFactions = 49, ColorVocations = 50, ColorGroup = 51, ColorNation1 = 52,
                         ColorNation2 = 53;
inline constexpr int16_t ChartPeople = 54, ChartEvents = 55, ToggleFV = 56, ToggleGN = 58, Play = 60;
}  // namespace zr::code

// The dataset's tables as the commands name them. The marking lists, the
// forms' pick fields and the colour schemes take one as the kind of what they
// work on.
namespace zr {
enum class TableKind : uint8_t { People, Events, Factions, Vocations, Groups, Nations };
}  // namespace zr

namespace zr::table {
inline constexpr TableKind People = TableKind::People, Events = TableKind::Events;
inline constexpr TableKind Factions = TableKind::Factions, Vocations = TableKind::Vocations;
inline constexpr TableKind Groups = TableKind::Groups, Nations = TableKind::Nations;
}  // namespace zr::table
