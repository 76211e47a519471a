// The program's work measured on full tables: reading and writing a dataset,
// exporting it to CSV and JSON and importing it back, drawing it as a picture,
// the PDF printer, laying out the largest charts, painting a viewer frame,
// building a marking list and deriving the selections.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/command_codes.h"
#include "bench/bench_data.h"
#include "dataset/dataset_file.h"
#include "interchange/csv_export.h"
#include "interchange/csv_import.h"
#include "interchange/data_transfer.h"
#include "interchange/json_export.h"
#include "interchange/json_import.h"
#include "pictures/picture_export.h"
#include "pictures/printed_pages_pdf.h"
#include "reports/charts.h"
#include "reports/line_output.h"
#include "printer/destinations.h"
#include "selection/list_items.h"
#include "selection/select_commands.h"
#include "study/cards.h"
#include "study/clock.h"
#include "study/session.h"
#include "study/study_file.h"
#include "timeline/chart_layout.h"
#include "timeline/timeline_viewer.h"
#include "toolkit/pick_list.h"

namespace {

using zrbench::BenchApp;
using zrbench::MakeDataset;

// A folder of its own under /tmp for the files the benchmarks write.
class ScratchFolder {
 public:
  // mkdtemp overwrites the six X's in place, so the name has to be a writable array and not a
  // string literal. When it fails path_ stays empty, which is how ok() and the destructor know
  // that there is no folder.
  ScratchFolder() {
    char name[] = "/tmp/zr-bench-XXXXXX";
    if (::mkdtemp(name)) path_ = name;
  }
  // An empty path_ means there is nothing to remove. A destructor has no way to report a failed
  // removal, so the result of the command is looked at and dropped.
  ~ScratchFolder() {
    if (path_.empty()) return;
    const std::string command = "rm -rf '" + path_ + "'";
    if (std::system(command.c_str()) != 0) return;
  }
  // Not copyable: two owners of one path would both remove it, and the first to go would take the
  // files from under the other.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // False after a failed mkdtemp. File would then give names directly under the root, such as
  // "/full.zr1".
  bool ok() const { return !path_.empty(); }

 private:
  std::string path_;
};

// The text is formatted once, outside the timing, and d is reused, so from the second iteration on
// the parser fills a dataset that already holds the previous result.
void ParseFullDataset(benchmark::State& state) {
  const std::string bytes = zr::DatasetBytes(MakeDataset(zrbench::kFullShape));
  zr::Dataset d;
  for (auto _ : state) {
    const zr::ParseResult r = zr::ParseDataset(bytes, d);
    benchmark::DoNotOptimize(r);
    if (!r.ok()) state.SkipWithError("the dataset did not parse");
  }
  // Iterations times the size of the text gives the total, from which the library reports bytes
  // per second.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ParseFullDataset)->Name("dataset/parse (bytes in memory)");

// d is first the source of the file and then the target of the reads. The write happens once,
// before the loop, so only ReadDataset is timed.
void ReadFullDataset(benchmark::State& state) {
  ScratchFolder folder;
  zr::RealFileSystem files;
  zr::Dataset d = MakeDataset(zrbench::kFullShape);
  const std::string path = folder.File("full.zr1");
  // An error set before a ranged for loop makes it run no iterations, so a missing file is never
  // timed.
  if (!folder.ok() || !zr::WriteDataset(files, path, d).ok()) state.SkipWithError("cannot write the dataset");
  for (auto _ : state) {
    const zr::ParseResult r = zr::ReadDataset(files, path, d);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(ReadFullDataset)->Name("dataset/ReadDataset (file)");

void FormatFullDataset(benchmark::State& state) {
  const zr::Dataset d = MakeDataset(zrbench::kFullShape);
  for (auto _ : state) {
    // The string is made and freed within the iteration, so its allocation counts as part of
    // formatting. DoNotOptimize keeps the compiler from dropping a result that nothing reads.
    std::string bytes = zr::DatasetBytes(d);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(FormatFullDataset)->Name("dataset/DatasetBytes (format)");

void WriteFullDataset(benchmark::State& state) {
  ScratchFolder folder;
  zr::RealFileSystem files;
  zr::Dataset d = MakeDataset(zrbench::kFullShape);
  const std::string path = folder.File("full.zr1");
  for (auto _ : state) {
    const zr::IoResult r = zr::WriteDataset(files, path, d);
    if (!r.ok()) state.SkipWithError("cannot write the dataset");
  }
}
// An fsync mostly waits for the disk, and waiting uses no CPU time. Real time makes the wall clock
// decide both the reported figure and the number of iterations.
BENCHMARK(WriteFullDataset)->Name("dataset/WriteDataset (file, fsync)")->UseRealTime();

// The data formats: the full dataset out to CSV or JSON text and back into a
// dataset, then both whole commands with their files.
void ExportFull(benchmark::State& state, zr::DataFormat format) {
  const zr::Dataset d = MakeDataset(zrbench::kFullShape);
  for (auto _ : state) {
    std::string text = format == zr::DataFormat::Csv ? zr::DatasetCsv(d) : zr::DatasetJson(d);
    benchmark::DoNotOptimize(text);
  }
}
// The values after the capture's name are passed on behind the State argument, so one function
// serves both formats.
BENCHMARK_CAPTURE(ExportFull, csv, zr::DataFormat::Csv)->Name("data/export CSV (in memory)");
BENCHMARK_CAPTURE(ExportFull, json, zr::DataFormat::Json)->Name("data/export JSON (in memory)");

// The text comes from the exporter of the same format, so this also checks that an export can be
// read back. Only the reading is timed.
void ImportFull(benchmark::State& state, zr::DataFormat format) {
  const zr::Dataset original = MakeDataset(zrbench::kFullShape);
  const std::string text = format == zr::DataFormat::Csv ? zr::DatasetCsv(original) : zr::DatasetJson(original);
  auto d = std::make_unique<zr::Dataset>();
  for (auto _ : state) {
    // Made anew for each import, so that messages of one iteration cannot pile up in the next.
    zr::Diagnostics diagnostics;
    const bool ok = format == zr::DataFormat::Csv ? zr::ReadCsvDataset(text, diagnostics, *d)
                                                  : zr::ReadJsonDataset(text, diagnostics, *d);
    if (!ok) state.SkipWithError("the export did not import");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(ImportFull, csv, zr::DataFormat::Csv)->Name("data/import CSV (in memory)");
BENCHMARK_CAPTURE(ImportFull, json, zr::DataFormat::Json)->Name("data/import JSON (in memory)");

// `zr --export full.csv full.zr1` and `zr --import full.csv back.zr1`: read,
// convert, and the safe save with its fsync.
void TransferFull(benchmark::State& state, bool importing) {
  ScratchFolder folder;
  zr::RealFileSystem files;
  zr::Dataset d = MakeDataset(zrbench::kFullShape);
  // The order matters: the dataset is written first because the export to full.csv reads it. Both
  // files are prepared whichever direction is measured, and the first failure stops the chain and
  // skips the run.
  if (!folder.ok() || !zr::WriteDataset(files, folder.File("full.zr1"), d).ok() ||
      zr::ExportData(files, {folder.File("full.zr1"), folder.File("full.csv"), true}).exitCode != 0)
    state.SkipWithError("cannot write the files");
  for (auto _ : state) {
    // The timed commands write back.zr1 or out.csv and never the prepared full.zr1 and full.csv,
    // so the input stays the same through all iterations.
    const zr::TransferOutcome o = importing
                                      ? zr::ImportData(files, {folder.File("full.csv"), folder.File("back.zr1"), true})
                                      : zr::ExportData(files, {folder.File("full.zr1"), folder.File("out.csv"), true});
    if (o.exitCode != 0) state.SkipWithError("the command failed");
  }
}
BENCHMARK_CAPTURE(TransferFull, export, false)->Name("data/zr --export full.csv (files, fsync)")->UseRealTime();
BENCHMARK_CAPTURE(TransferFull, import, true)->Name("data/zr --import full.csv (files, fsync)")->UseRealTime();

// The timeline as a picture, made in memory: the full dataset, and as many
// records spread over the whole 16-bit range of years.
void Picture(benchmark::State& state, zrbench::Shape shape, zr::PictureFormat format) {
  const auto d = std::make_unique<zr::Dataset>(MakeDataset(shape));
  zr::PictureOptions options;
  options.title = "full.zr1";
  // A fixed date, not today's, keeps the options the same on every run.
  options.date = "2024-06-11";
  options.dpi = 30;
  for (auto _ : state) {
    std::string error;
    std::optional<std::string> bytes = zr::PictureBytes(*d, options, format, error);
    // PictureBytes returns no value on failure and leaves the reason in error, which becomes the
    // message of the skipped run.
    if (!bytes) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK_CAPTURE(Picture, svg, zrbench::kFullShape, zr::PictureFormat::Svg)
    ->Name("picture/SVG of the full dataset")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Picture, pdf, zrbench::kFullShape, zr::PictureFormat::Pdf)
    ->Name("picture/PDF of the full dataset (19 pages)")
    ->Unit(benchmark::kMillisecond);
// The years -32768 to 32767 inclusive are the 65536 of the name.
BENCHMARK_CAPTURE(Picture, svgWhole, zrbench::kWholeRangeShape, zr::PictureFormat::Svg)
    ->Name("picture/SVG, 600 + 600 over 65536 years")
    ->Unit(benchmark::kMillisecond);
// Iterations(3) fixes the count, where the library would otherwise choose one by itself from the
// time a run takes.
BENCHMARK_CAPTURE(Picture, pdfWhole, zrbench::kWholeRangeShape, zr::PictureFormat::Pdf)
    ->Name("picture/PDF, 600 + 600 over 65536 years")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(Picture, png, zrbench::kFullShape, zr::PictureFormat::Png)
    ->Name("picture/PNG of the full dataset at 30 dpi")
    ->Unit(benchmark::kMillisecond);

// The PDF printer: the chart of the full dataset printed, its PDF written
// (with the file's fsync); the time is per printed page.
void PdfPrinterPage(benchmark::State& state) {
  // The chart is printed to memory once, before the loop, so laying out and printing its lines is
  // not part of the figure. What is timed is turning that text into a PDF file.
  ScratchFolder folder;
  const auto d = std::make_unique<zr::Dataset>(MakeDataset(zrbench::kFullShape));
  zr::MemoryPrinter chart;
  zr::LineOutput out(chart);
  zr::PrintChartPages(out, *d, zr::ChartKind::People);
  const std::string printed = chart.Text();
  const size_t pages = zr::PrintedPages(printed).size();
  zr::RealFileSystem files;
  for (auto _ : state) {
    // The printer is made before the clock starts and destroyed after the time is recorded, so
    // only Write and EndJob count.
    zr::PdfPrinter printer(folder.File("reports.pdf"), zr::PrintedPagesPdfOn(zr::Paper::A4), files);
    const auto start = std::chrono::steady_clock::now();
    printer.Write(printed);
    if (!printer.EndJob().ok()) state.SkipWithError("the PDF was not written");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // One iteration prints the whole chart but reports its time divided by the pages: 40 ms for 20
    // pages would be recorded as 2 ms. With UseManualTime this call has to be made in each
    // iteration, as the library takes its time from nowhere else.
    state.SetIterationTime(took.count() / static_cast<double>(pages));
  }
  // Shown beside the time, so that the time of the whole job can be worked out as time per page
  // times pages.
  state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(PdfPrinterPage)->Name("printer/PDF, per printed page (chart, file)")->UseManualTime();

// Both charts of the largest size the limit allows, in three shapes.
void LayOut(benchmark::State& state, zrbench::Shape shape) {
  BenchApp app;
  app.ctx->dataset = MakeDataset(shape);
  for (auto _ : state) {
    std::optional<zr::TimelineCharts> charts = zr::LayOutCharts(app.ctx->dataset, zr::SchemesOf(*app.ctx)).charts;
    if (!charts) state.SkipWithError("the charts did not fit");
    benchmark::DoNotOptimize(charts);
  }
}
// The three shapes have nearly the same number of cells per chart, spread differently: 600 x 54 is
// 32400, 31 x 1030 is 31930 and 1 x 32753 is 32753.
BENCHMARK_CAPTURE(LayOut, full, zrbench::kFullShape)->Name("LayOutCharts 600 x 54 (both charts)");
BENCHMARK_CAPTURE(LayOut, wide, zrbench::kWideShape)->Name("LayOutCharts 31 x 1030 (both charts)");
// A chart is 30 columns wider than its span of years: 16723 - (-16000) is 32723, and 30 more give
// 32753. The parentheses keep the braced Shape one macro argument despite its commas.
BENCHMARK_CAPTURE(LayOut, line, (zrbench::Shape{1, 1, -16000, 16723}))->Name("LayOutCharts 1 x 32753 (both charts)");

// One frame of the viewer in the middle of the charts, into the 80 x 25 cells.
void PaintFrame(benchmark::State& state, zrbench::Shape shape) {
  BenchApp app;
  app.ctx->dataset = MakeDataset(shape);
  std::optional<zr::TimelineCharts> charts = zr::LayOutCharts(app.ctx->dataset, zr::SchemesOf(*app.ctx)).charts;
  // The return is needed as well as the error, because the code below dereferences charts.
  if (!charts) {
    state.SkipWithError("the charts did not fit");
    return;
  }
  zr::ViewerPosition position;
  position.topRow = {static_cast<int16_t>(shape.people / 2), static_cast<int16_t>(shape.events / 2)};
  // Half of the 80 screen columns is taken off the middle of the chart to centre the view, and
  // columns count from 1. A width of 297 gives 148 - 40 = 108, while a width of 54 gives 27 - 40 =
  // -13, which max raises to 1.
  position.leftColumn = static_cast<int16_t>(std::max(1, charts->chartWidth / 2 - 40));
  tk::CellGrid& cells = app.ui.cells();
  for (auto _ : state) {
    zr::PaintViewerFrame(cells, app.ctx->dataset, *charts, position);
    // The painted cells are never read here. This makes the compiler treat the memory as used, so
    // it has to carry out the writes.
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(PaintFrame, full, zrbench::kFullShape)->Name("viewer frame painted (600 x 54)");
BENCHMARK_CAPTURE(PaintFrame, wide, zrbench::kScrollWideShape)->Name("viewer frame painted (110 x 297)");

// The item texts of 600 people and the pick list over them.
void BuildMarkingList(benchmark::State& state) {
  BenchApp app;
  app.ctx->dataset = MakeDataset(zrbench::kFullShape);
  tk::PickListSetup setup;
  setup.interior = tk::Rect{30, 8, 56, 23};
  setup.rows = 15;
  setup.itemWidth = 26;
  setup.title = " People ";
  setup.multiple = true;
  for (auto _ : state) {
    // The list takes the items by move, so they are built again for each one. The figure covers
    // the item texts, the list and the freeing of both.
    std::vector<tk::PickItem> items = zr::ListItems(app.ctx->dataset, zr::table::People);
    tk::PickList list(app.ui, setup, std::move(items));
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BuildMarkingList)->Name("marking list of 600 people built");

// Every first-table entry unmarked and every second-table entry marked: in OR
// mode the second table is searched once for every first entry.
void MarkOnlySecondTable(zr::CategoryTable& first, zr::CategoryTable& second) {
  // The entries are numbered from 1 up to and including kCategoryEntries.
  for (int k = 1; k <= zr::kCategoryEntries; ++k) {
    first[k].selected = false;
    second[k].selected = true;
  }
}

void DerivePeople(benchmark::State& state, bool orMode) {
  zr::Dataset d = MakeDataset(zrbench::kFullShape);
  d.peopleOrMode = orMode;
  // In AND mode the tables stay as MakeDataset left them, with everything selected.
  if (orMode) MarkOnlySecondTable(d.factions, d.vocations);
  for (auto _ : state) benchmark::DoNotOptimize(zr::DerivePeopleFlags(d));
}
BENCHMARK_CAPTURE(DerivePeople, or_mode, true)->Name("DerivePeopleFlags 600, OR (vocations only)");
BENCHMARK_CAPTURE(DerivePeople, and_mode, false)->Name("DerivePeopleFlags 600, AND (all marked)");

void DeriveEvents(benchmark::State& state, bool orMode) {
  zr::Dataset d = MakeDataset(zrbench::kFullShape);
  d.eventsOrMode = orMode;
  if (orMode) MarkOnlySecondTable(d.groups, d.nations);
  for (auto _ : state) benchmark::DoNotOptimize(zr::DeriveEventFlags(d));
}
BENCHMARK_CAPTURE(DeriveEvents, or_mode, true)->Name("DeriveEventFlags 600, OR (nations only)");
BENCHMARK_CAPTURE(DeriveEvents, and_mode, false)->Name("DeriveEventFlags 600, AND (all marked)");

// Study: the cards of the full dataset, a history of 50,000 reviews of them
// read and the session built (what comes before the first card), and one
// answer appended with its fsync (what comes before the next card).
std::string StudyHistory(const std::vector<zr::study::Card>& cards, const std::string& dataset, int reviews) {
  const zr::study::Fsrs fsrs;
  std::string bytes = zr::study::HeaderLine(dataset);
  std::vector<zr::study::CardState> states(cards.size());
  int64_t now = *zr::study::ParseTime("2026-01-01T09:00:00Z");
  for (int i = 0; i < reviews; ++i) {
    const size_t k = static_cast<size_t>(i) % cards.size();
    zr::study::Review r;
    r.time = now;
    r.key = cards[k].key;
    // Runs through all four grades in the order 1, 4, 3, 2: for i = 1 it is 1 + 7 % 4 = 4, for i =
    // 2 it is 1 + 14 % 4 = 3.
    r.grade = static_cast<zr::study::Grade>(1 + (i * 7) % 4);
    r.after = fsrs.Review(states[k], r.grade, now);
    // The next review of this card has to start from the state this one left, or the history would
    // hold only first reviews.
    states[k] = r.after;
    bytes += zr::study::ReviewLine(r);
    now += 600;
  }
  return bytes;
}

void StudyCards(benchmark::State& state) {
  const zr::Dataset d = MakeDataset(zrbench::kFullShape);
  for (auto _ : state) benchmark::DoNotOptimize(zr::study::MakeCards(d));
}
BENCHMARK(StudyCards)->Name("study/cards of the full dataset");

void StudyOpenAndSession(benchmark::State& state) {
  ScratchFolder folder;
  const zr::Dataset d = MakeDataset(zrbench::kFullShape);
  // Only the name is used: it goes into the header of the history and again to Open, and no
  // dataset is written there.
  const std::string dataset = folder.File("full.zr1");
  const std::string path = folder.File("full.study");
  {
    const std::string bytes = StudyHistory(zr::study::MakeCards(d), dataset, 50000);
    FILE* f = std::fopen(path.c_str(), "w");
    // A short write counts as a failure too. The file is closed before the loop, which flushes the
    // buffered bytes that Open is to read.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) state.SkipWithError("cannot write");
    if (f) std::fclose(f);
  }
  const zr::study::Fsrs fsrs;
  const int64_t now = *zr::study::ParseTime("2026-02-10T09:00:00Z");
  for (auto _ : state) {
    // The cards are made inside the loop on purpose, as they are part of what is measured before
    // the first card shows.
    const std::vector<zr::study::Card> cards = zr::study::MakeCards(d);
    zr::study::StudyFileOpening opening = zr::study::StudyFile::Open(path, dataset, false);
    if (!opening.file) {
      state.SkipWithError(opening.error.c_str());
      // SkipWithError does not end a ranged for loop by itself, and the code below dereferences
      // opening.file.
      break;
    }
    zr::study::Session session(cards, opening.file->States(), fsrs, now);
    benchmark::DoNotOptimize(session.Current());
  }
}
BENCHMARK(StudyOpenAndSession)->Name("study/cards, 50,000 reviews read, session built")->UseRealTime();

void StudyAppend(benchmark::State& state) {
  ScratchFolder folder;
  const std::string dataset = folder.File("full.zr1");
  // Opened once, outside the timing, so an iteration costs one Append and not an opening. The same
  // review is appended again and again.
  zr::study::StudyFileOpening opening = zr::study::StudyFile::Open(folder.File("full.study"), dataset, false);
  if (!opening.file) state.SkipWithError(opening.error.c_str());
  const zr::study::Fsrs fsrs;
  zr::study::Review r;
  r.time = *zr::study::ParseTime("2026-02-10T09:00:00Z");
  r.key = "when|e|Event number 1|1900";
  r.grade = zr::study::Grade::Good;
  // The empty state stands for a card that has not been reviewed before.
  r.after = fsrs.Review({}, r.grade, r.time);
  for (auto _ : state) {
    // Append returns the text of its error, and an empty one means success.
    if (!opening.file || !opening.file->Append(r).empty()) {
      state.SkipWithError("cannot append");
      break;
    }
  }
}
BENCHMARK(StudyAppend)->Name("study/an answer appended (fsync)")->UseRealTime();

}  // namespace

// Supplies main, which reads the --benchmark_ options and runs what the BENCHMARK lines registered
// during static initialisation.
BENCHMARK_MAIN();
