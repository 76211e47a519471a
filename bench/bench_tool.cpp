// Files for the terminal benchmark: a dataset of a given shape, and a chart
// of a dataset as plain text lines for a pager to scroll.
//
//   zr_bench_tool dataset full|scroll-wide|whole-range PATH
//   zr_bench_tool chart-text DATASET people|events OUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/bench_data.h"
#include "dataset/dataset_file.h"
#include "timeline/chart_layout.h"
#include "text/cp437.h"

namespace {

int Usage() {
  std::cerr << "usage: zr_bench_tool dataset full|scroll-wide|whole-range PATH\n"
               "       zr_bench_tool chart-text DATASET people|events OUT\n";
  return 2;
}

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

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "dataset") return WriteShape(argv[2], argv[3]);
  if (argc == 5 && std::string(argv[1]) == "chart-text") return WriteChartText(argv[2], argv[3], argv[4]);
  return Usage();
}
