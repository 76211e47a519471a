// Texts holding every byte reach the screen as those bytes, cell for cell:
// the backend shows each as its glyph, so nothing else can reach the terminal.
#include <gtest/gtest.h>

#include "dataset/dataset_file.h"
#include "robustness/hostile_dataset.h"
#include "robustness/robust_support.h"
#include "shell/program.h"
#include "support/screen_text.h"
#include "support/test_app.h"
#include "text/cp437.h"

namespace {

using namespace tk::key;

std::string CellBytes(const tk::Screen& s, int col, int row, int len) {
  std::string bytes;
  for (int c = col; c < col + len; ++c) bytes += static_cast<char>(s.cells.At(c, row).ch);
  return bytes;
}

bool RowHolds(const tk::Screen& s, int row, const std::string& bytes) {
  return CellBytes(s, 1, row, tk::kScreenColumns).find(bytes) != std::string::npos;
}

TEST(HostileBytes, TheFileReadsBackEveryByteOfItsTexts) {
  zrtest::TempDir dir;
  dir.Write("hostile.zr1", robust::HostileDatasetBytes());
  zr::RealFileSystem files;
  auto d = std::make_unique<zr::Dataset>();
  ASSERT_TRUE(zr::ReadDataset(files, "hostile.zr1", *d).ok());
  const auto names = robust::TextChunks(20);
  ASSERT_EQ(d->personCount, static_cast<int16_t>(names.size()));
  std::string seen;
  for (int n = 1; n <= d->personCount; ++n) {
    EXPECT_EQ(d->Person(n).name, names[static_cast<size_t>(n - 1)]) << n;
    EXPECT_EQ(d->Event(n).name, names[static_cast<size_t>(n - 1)]) << n;
    EXPECT_EQ(d->factions[n].name, names[static_cast<size_t>(n - 1)]) << n;
    seen += d->Person(n).name;
  }
  EXPECT_EQ(seen, robust::TextBytes());
  EXPECT_EQ(zr::DatasetBytes(*d), robust::HostileDatasetBytes());
}

// The viewer's status line names each person in turn, and F2's details show
// the descriptions: their cells hold exactly the texts' bytes.
TEST(HostileBytes, TheViewerShowsEveryByteAsItself) {
  zrtest::TestApp app;
  app.dir.Write("hostile.zr1", robust::HostileDatasetBytes());
  const auto names = robust::TextChunks(20);
  const auto descriptions = robust::TextChunks(50);
  app.term.Key(Esc).Key(Enter).Key(Enter).Key(Enter);  // File, Open, hostile.zr1
  for (size_t n = 1; n < names.size(); ++n) app.term.Key(F2).Key(KeypadPlus);
  app.term.Key(F2).Key(Esc).Type("q");
  ASSERT_EQ(zr::RunProgram(app.context()), 0);

  // The screens shown while the viewer waited, person by person.
  std::vector<const tk::Screen*> viewer;
  for (const tk::Screen& s : app.term.WaitScreens())
    if (zrtest::TextAt(s, 1, 25, 17) == " Section: People ") viewer.push_back(&s);
  ASSERT_GE(viewer.size(), names.size());
  size_t person = 0;
  for (const tk::Screen* s : viewer) {
    if (person < names.size() && CellBytes(*s, 25, 25, 20) == (names[person] + std::string(20, ' ')).substr(0, 20))
      ++person;
  }
  EXPECT_EQ(person, names.size()) << "not every name was shown whole on the status line";

  // The details windows (shown during their delays) hold the descriptions.
  size_t described = 0;
  for (const auto& delay : app.term.Delays())
    for (int row = 1; row <= tk::kScreenRows && described < descriptions.size(); ++row)
      if (RowHolds(delay.shown, row, descriptions[described])) {
        ++described;
        break;
      }
  EXPECT_EQ(described, descriptions.size()) << "not every description was shown whole";
}

// The terminal backend's glyph for each of those bytes is a printable
// character: none is a control character of the terminal.
TEST(HostileBytes, EveryByteHasAPrintableGlyph) {
  for (int b = 0; b <= 255; ++b) {
    const uint32_t u = zr::Cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_FALSE(u < 0x20 || (u >= 0x7F && u < 0xA0)) << "byte " << b << " goes out as U+" << std::hex << u;
  }
}

}  // namespace
