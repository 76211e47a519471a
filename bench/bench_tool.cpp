// Files for the terminal benchmark: a dataset of a given shape, and a chart
// of a dataset as plain text lines for a pager to scroll.
//
//   zr_bench_tool dataset full|scroll-wide|whole-range PATH
//   zr_bench_tool chart-text DATASET people|events OUT
//   zr_bench_tool study-file DATASET OUT N
//     a study history of N reviews of DATASET's cards over the year up to
//     now, as a student who reviews a little every day would leave it
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/bench_data.h"
#include "dataset/dataset_file.h"
#include "study/cards.h"
#include "study/clock.h"
#include "study/fsrs.h"
#include "study/study_file.h"
#include "timeline/chart_layout.h"
#include "text/cp437.h"

namespace {

int Usage() {
  std::cerr << "usage: zr_bench_tool dataset full|scroll-wide|whole-range PATH\n"
               "       zr_bench_tool chart-text DATASET people|events OUT\n"
               "       zr_bench_tool study-file DATASET OUT N\n";
  return 2;
}

// Returns the exit status for main: 2 for an unknown shape name, before anything is built, 1 when
// the write fails, 0 when the file is written.
int WriteShape(const std::string& shapeName, const std::string& path) {
  zrbench::Shape shape{};
  if (shapeName == "full") {
    shape = zrbench::kFullShape;
  } else if (shapeName == "scroll-wide") {
    shape = zrbench::kScrollWideShape;
  } else if (shapeName == "whole-range") {
    shape = zrbench::kWholeRangeShape;
  } else {
    return Usage();
  }
  zr::Dataset d = zrbench::MakeDataset(shape);
  zr::RealFileSystem files;
  const zr::IoResult r = zr::WriteDataset(files, path, d);
  if (!r.ok()) {
    std::cerr << "zr_bench_tool: " << path << ": " << r.what << "\n";
    return 1;
  }
  return 0;
}

// Each chart line in UTF-8, without its trailing blanks.
std::string ChartText(const tk::ChartScreen& chart) {
  std::string text;
  for (int line = 1; line <= chart.Lines(); ++line) {
    std::string row;
    size_t kept = 0;
    for (int col = 1; col <= chart.Columns(); ++col) {
      const uint8_t ch = chart.At(col, line).ch;
      row += zr::Cp437ToUtf8(ch);
      if (ch != ' ') kept = row.size();
    }
    row.resize(kept);
    text += row;
    text += '\n';
  }
  return text;
}

int WriteChartText(const std::string& datasetPath, const std::string& which, const std::string& out) {
  // Checked before the dataset is read; below, whatever is not people is therefore events.
  if (which != "people" && which != "events") return Usage();
  zrbench::BenchApp app;
  zr::ReadDataset(app.files, datasetPath, app.ctx->dataset);
  std::optional<zr::TimelineCharts> charts = zr::LayOutCharts(app.ctx->dataset, zr::SchemesOf(*app.ctx)).charts;
  if (!charts) {
    std::cerr << "zr_bench_tool: the charts of " << datasetPath << " cannot be laid out\n";
    return 1;
  }
  std::ofstream file(out, std::ios::binary);
  file << ChartText(which == "people" ? charts->people : charts->events);
  return file.good() ? 0 : 1;
}

int WriteStudyFile(const std::string& datasetPath, const std::string& out, const std::string& countText) {
  const long count = std::strtol(countText.c_str(), nullptr, 10);
  if (count < 0) return Usage();
  zr::Dataset d;
  zr::RealFileSystem files;
  if (!zr::ReadDataset(files, datasetPath, d).ok()) {
    std::cerr << "zr_bench_tool: cannot read " << datasetPath << "\n";
    return 1;
  }
  const std::vector<zr::study::Card> cards = zr::study::MakeCards(d);
  if (cards.empty()) return 1;
  const zr::study::Fsrs fsrs;
  std::unordered_map<std::string, zr::study::CardState> states;
  std::string text = zr::study::HeaderLine(zr::study::AbsoluteDatasetPath(datasetPath));
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  const int64_t span = 365 * zr::study::kSecondsPerDay - 3600;  // ends an hour ago
  for (long i = 0; i < count; ++i) {
    // Cards in a stride that visits each in turn; one answer in ten forgotten,
    // one in five hard, the rest good or easy.
    const zr::study::Card& card = cards[static_cast<size_t>(i * 7919) % cards.size()];
    const int64_t time = now - span + span * i / std::max(count, 1L);
    const long roll = (i * 37) % 10;
    const zr::study::Grade grade = roll == 0   ? zr::study::Grade::Again
                                   : roll <= 2 ? zr::study::Grade::Hard
                                   : roll <= 8 ? zr::study::Grade::Good
                                               : zr::study::Grade::Easy;
    zr::study::CardState& state = states[card.key];
    state = fsrs.Review(state, grade, time);
    text += zr::study::ReviewLine({time, card.key, grade, state});
  }
  std::ofstream file(out, std::ios::binary);
  file << text;
  return file.good() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "dataset") return WriteShape(argv[2], argv[3]);
  if (argc == 5 && std::string(argv[1]) == "chart-text") return WriteChartText(argv[2], argv[3], argv[4]);
  if (argc == 5 && std::string(argv[1]) == "study-file") return WriteStudyFile(argv[2], argv[3], argv[4]);
  return Usage();
}
