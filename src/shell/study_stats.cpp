/*
 * Reads a dataset, finds the study file that belongs to it and returns the study figures as text,
 * one "name: value" per line. Each stage that fails ends the work with its own outcome, so the
 * text is built only from complete figures.
 */
#include "shell/study_stats.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "study/cards.h"
#include "study/stats.h"
#include "study/study_file.h"
#include "study/study_session.h"

namespace zr {
namespace {

std::string Line(const std::string& name, const std::string& value) { return name + ": " + value + "\n"; }

std::string RetentionText(const std::optional<double>& retention) {
  if (!retention) return "none";
  // Room for 15 characters and the end mark; snprintf cuts anything longer. A value of 0.9 gives
  // "0.90".
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", *retention);
  return text;
}

}  // namespace

TransferOutcome StudyStatsOf(FileSystem& files, const std::string& datasetFile, const StudySettings& settings,
                             int64_t now) {
  Dataset dataset;
  // An outcome comes back only on failure; otherwise dataset has been filled.
  if (auto failed = ReadDatasetFile(files, datasetFile, dataset)) return *failed;
  const study::StudyFilePlace place = study::PlaceOfStudyFile(datasetFile, settings);
  if (!place.error.empty()) return TransferFailure(place.error);
  const std::vector<study::Card> cards = study::MakeCards(dataset);
  TransferOutcome outcome;
  study::StudyStats stats;
  // No history yet: every card is new, and nothing is made on the disk.
  std::error_code missing;
  // The link itself is tested, not its target, so a link pointing nowhere still goes to Open
  // instead of counting as no history.
  if (!std::filesystem::exists(std::filesystem::symlink_status(place.studyFile, missing))) {
    stats.studyFile = place.studyFile;
    stats.cards = static_cast<int>(cards.size());
    stats.newCards = stats.cards;
  } else {
    study::StudyFileOpening opening = study::StudyFile::Open(place.studyFile, place.datasetPath, place.given, false,
                                                             study::StudyFileAccess::ReadOnly);
    if (!opening.file) return TransferFailure(opening.error);
    // Warnings do not stop the figures; they travel beside the summary.
    for (const std::string& warning : opening.warnings) outcome.errors.push_back("zr: " + warning);
    stats = study::ComputeStats(cards, *opening.file, now);
    stats.studyFile = opening.file->Path();
  }
  std::string text = Line("study file", stats.studyFile) + Line("cards", std::to_string(stats.cards)) +
                     Line("new", std::to_string(stats.newCards)) + Line("due today", std::to_string(stats.dueToday)) +
                     Line("due in 7 days", std::to_string(stats.dueIn7Days)) +
                     Line("reviews in the last 30 days", std::to_string(stats.reviews30Days)) +
                     Line("measured retention", RetentionText(stats.retention));
  // Drops the line end that the last Line added.
  text.pop_back();
  outcome.summary = std::move(text);
  return outcome;
}

}  // namespace zr
