// The PDF of a long timeline read back as a reader sees it: pdftotext gives
// the words of each page with their boxes. Every page names every record
// whose years it shows, and no word is cut at a page's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "pictures/picture_export.h"
#include "pictures/picture_fixture.h"
#include "pictures/picture_layout.h"
#include "support/temp_dir.h"

namespace {

using namespace zrtest;

struct PdfWord {
  double xMin = 0;
  double yMin = 0;
  double xMax = 0;
  std::string text;
};

struct PdfPage {
  double width = 0;
  std::vector<PdfWord> words;
  std::string text;  // the words joined by blanks, in pdftotext's order
};

std::string Unescaped(std::string text) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&apos;", "'"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : kEntities) {
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, std::string(entity).size(), plain);
  }
  return text;
}

std::vector<PdfPage> PdfWords(const std::string& path) {
  std::FILE* pipe = ::popen(("pdftotext -q -bbox '" + path + "' -").c_str(), "r");
  EXPECT_TRUE(pipe);
  std::string html;
  char buffer[4096];
  size_t got = 0;
  while (pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) html.append(buffer, got);
  if (pipe) {
    EXPECT_EQ(::pclose(pipe), 0);
  }
  std::vector<PdfPage> pages;
  const std::regex piece(
      "<page width=\"([0-9.]+)\"|<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
      "yMax=\"[-0-9.]+\">([^<]*)</word>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), piece); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m[1].matched) {
      pages.push_back({std::stod(m[1]), {}, {}});
    } else if (!pages.empty()) {
      PdfWord word{std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), Unescaped(m[5])};
      pages.back().text += word.text + " ";
      pages.back().words.push_back(std::move(word));
    }
  }
  return pages;
}

std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// Whether the page shows the name whole: its words one after another on one
// line, each inside the part of the page the chart takes.
bool ShowsWhole(const PdfPage& page, const std::string& name) {
  const std::vector<std::string> words = WordsOf(name);
  const double left = zr::picture::kMargin - 0.5;
  const double right = page.width - zr::picture::kMargin + 0.5;
  for (size_t k = 0; k < page.words.size(); ++k) {
    const PdfWord* previous = &page.words[k];
    if (previous->text != words[0] || previous->xMin < left || previous->xMax > right) continue;
    size_t matched = 1;
    for (; matched < words.size(); ++matched) {
      const PdfWord* next = nullptr;
      for (const PdfWord& w : page.words) {
        if (w.text == words[matched] && std::abs(w.yMin - previous->yMin) < 0.5 && w.xMin > previous->xMax &&
            w.xMin < previous->xMax + 6 && w.xMax <= right)
          next = &w;
      }
      if (!next) break;
      previous = next;
    }
    if (matched == words.size()) return true;
  }
  return false;
}

// Three thousand years of people and events, of every length, spread so
// that many of them cross a page's edge, and one that spans them all.
std::unique_ptr<zr::Dataset> LongTimeline() {
  auto d = std::make_unique<zr::Dataset>();
  NameTables(*d);
  const char* stems[] = {"Pericles", "Aspasia", "Thales",   "Solon",   "Sappho",   "Darius",
                         "Xerxes",   "Cyrus",   "Hannibal", "Ptolemy", "Seleucus", "Antigonus"};
  const char* epithets[] = {"", " the Elder", " Minor", " of Tyre", " the Great", " Soter", " of Rhodes", " Magnus"};
  uint32_t seed = 20240611;
  auto next = [&seed](uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % below;
  };
  Person(*d, "Everyone", -1500, 1499).startKind = zr::kApproximate;
  int made = 0;
  for (const char* epithet : epithets) {
    for (const char* stem : stems) {
      const std::string name = std::string(stem) + epithet;
      const auto start = static_cast<int16_t>(-1500 + static_cast<int>(next(2960)));
      const auto color = static_cast<int16_t>(1 + next(20));
      if (made++ % 2 == 0) {
        const int length = next(5) == 0 ? 200 + static_cast<int>(next(700)) : 10 + static_cast<int>(next(80));
        zr::PersonRec& p = Person(*d, name, start, static_cast<int16_t>(std::min(1499, start + length)), color);
        p.startKind = static_cast<zr::DateKind>(next(3));
        p.endKind = static_cast<zr::DateKind>(next(3));
      } else {
        const int length = next(2) == 0 ? 0 : static_cast<int>(next(40));
        Event(*d, name, start, static_cast<int16_t>(std::min(1499, start + length)), color).endKind =
            static_cast<zr::DateKind>(next(3));
      }
    }
  }
  return d;
}

TEST(PdfPages, EveryPageNamesEveryRecordOnItsYearsAndCutsNoWord) {
  const auto d = LongTimeline();
  zr::PictureOptions options;
  options.title = "long.zr1";
  std::string error;
  const std::optional<std::string> pdf = zr::PictureBytes(*d, options, zr::PictureFormat::Pdf, error);
  ASSERT_TRUE(pdf) << error;
  const TempDir dir;
  dir.Write("long.pdf", *pdf);
  const std::vector<PdfPage> pages = PdfWords(dir.Path() + "/long.pdf");
  ASSERT_GE(pages.size(), 11u);

  // Every word a page may hold: the records' names, the marks, the title,
  // the legend, the headings, the years and the page labels.
  std::set<std::string> vocabulary = {"?",        "R",      "\u25C2", "long.zr1", "People", "Events", "by",
                                      "faction:", "group:", "page",   "of",       "years",  "to"};
  auto learn = [&vocabulary](const std::string& text) {
    for (const std::string& w : WordsOf(text)) vocabulary.insert(w);
  };
  for (int n = 1; n <= d->personCount; ++n) learn(d->Person(n).name);
  for (int n = 1; n <= d->eventCount; ++n) learn(d->Event(n).name);
  for (const char* table : {"Faction", "Group"}) learn(table);
  const std::regex number("-?[0-9]+,?");

  const std::regex label("page ([0-9]+) of ([0-9]+), years (-?[0-9]+) to (-?[0-9]+)");
  int lastTo = -1501;
  for (size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const PdfPage& page = pages[p];
    std::smatch m;
    ASSERT_TRUE(std::regex_search(page.text, m, label)) << page.text;
    EXPECT_EQ(std::stoul(m[1]), p + 1);
    EXPECT_EQ(std::stoul(m[2]), pages.size());
    const int from = std::stoi(m[3]);
    const int to = std::stoi(m[4]);
    // One page for each stretch of years: every lane fits on it.
    EXPECT_GT(from, lastTo - 2);
    EXPECT_LE(from, lastTo + 1);
    lastTo = to;

    auto check = [&](const std::string& name, int start, int end) {
      if (std::max(start, end) < from || std::min(start, end) > to) return;
      EXPECT_TRUE(ShowsWhole(page, name))
          << name << " (" << start << " to " << end << ") on years " << from << " to " << to;
    };
    for (int n = 1; n <= d->personCount; ++n) check(d->Person(n).name, d->Person(n).startYear, d->Person(n).endYear);
    for (int n = 1; n <= d->eventCount; ++n) check(d->Event(n).name, d->Event(n).startYear, d->Event(n).endYear);

    // A word cut at an edge leaves a piece that is no word of the page, or
    // reaches past the margin.
    for (const PdfWord& w : page.words) {
      EXPECT_TRUE(vocabulary.count(w.text) || std::regex_match(w.text, number)) << "'" << w.text << "' at " << w.xMin;
      EXPECT_GE(w.xMin, zr::picture::kMargin / 2) << w.text;
      EXPECT_LE(w.xMax, page.width - zr::picture::kMargin / 2) << w.text;
    }
  }
  EXPECT_EQ(lastTo, 1499);
}

}  // namespace
