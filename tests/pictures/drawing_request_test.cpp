// The bytes a drawing request crosses the module's C table in, read back,
// and the table refusing what it cannot read.
#include "pictures/drawing_request.h"

#include <gtest/gtest.h>

#include <memory>

#include "dataset/dataset_file.h"
#include "drawing/drawing_table.h"
#include "pictures/picture_fixture.h"

namespace zrtest {
namespace {

TEST(DrawingRequest, APictureRequestReadsBackAsItWasMade) {
  auto d = std::make_unique<zr::Dataset>();
  NameTables(*d);
  Person(*d, "Ada", 1815, 1852, 2);
  zr::PictureOptions options;
  options.peopleColors = zr::PeopleColors::Vocation;
  options.eventColors = zr::EventColors::Nation2;
  options.dpi = 300;
  options.paper = zr::Paper::Letter;
  // The byte 0x82 is not valid UTF-8 by itself, so the title has to cross byte for byte, with no
  // conversion of its text.
  options.title = "caf\x82.zr1";
  options.date = "2026-01-02";
  zr::DrawingRequest got;
  std::string error;
  ASSERT_TRUE(zr::ReadDrawingRequest(zr::PictureRequest(*d, options, zr::PictureFormat::Png), got, error)) << error;
  EXPECT_EQ(got.kind, zr::DrawingRequest::Kind::Picture);
  EXPECT_EQ(got.format, zr::PictureFormat::Png);
  EXPECT_EQ(got.options.peopleColors, options.peopleColors);
  EXPECT_EQ(got.options.eventColors, options.eventColors);
  EXPECT_EQ(got.options.dpi, 300);
  EXPECT_EQ(got.options.paper, zr::Paper::Letter);
  EXPECT_EQ(got.options.title, options.title);
  EXPECT_EQ(got.options.date, options.date);
  ASSERT_TRUE(got.dataset);
  // Compares the two datasets by their written form, so a difference in whatever DatasetBytes
  // writes shows here.
  EXPECT_EQ(zr::DatasetBytes(*got.dataset), zr::DatasetBytes(*d));
}

TEST(DrawingRequest, APagesRequestReadsBackAsItWasMade) {
  // The odd shapes a page can take: an empty line between others, characters of several bytes, a
  // page with nothing on it, and a line of 80 characters.
  const std::vector<zr::PrintedPage> pages = {{"one", "", "┌─┐"}, {}, {std::string(80, 'x')}};
  zr::DrawingRequest got;
  std::string error;
  ASSERT_TRUE(zr::ReadDrawingRequest(zr::PagesRequest(pages, zr::Paper::Letter), got, error)) << error;
  EXPECT_EQ(got.kind, zr::DrawingRequest::Kind::Pages);
  EXPECT_EQ(got.pages, pages);
  EXPECT_EQ(got.paper, zr::Paper::Letter);
}

TEST(DrawingRequest, BytesThatAreNoRequestAreRefusedByTheTable) {
  const std::string pages = zr::PagesRequest({{"a"}}, zr::Paper::A4);
  std::string badPaper = pages;
  // Index 18 belongs to the layout of a pages request. If that layout changes, this must move with
  // it, or the case spoils some other byte.
  badPaper[4 + 10 + 4] = 7;  // after the mark and the page count
  const std::string cases[] = {
      "",
      "not a request",
      pages.substr(0, pages.size() - 1),  // cut short
      pages + "x",                        // something after it
      badPaper,
  };
  for (const std::string& bytes : cases) {
    zr::DrawingRequest got;
    std::string error;
    EXPECT_FALSE(zr::ReadDrawingRequest(bytes, got, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    // Through the table: 0 and the message, in C.
    std::string answer;
    // The lambda captures nothing, so it converts to a plain C function pointer, and the string
    // travels as the void pointer beside it. Appending keeps the message whole even if it comes in
    // several calls.
    const int drawn = zr::DrawingModule().draw(
        bytes.data(), bytes.size(),
        [](void* to, const char* b, size_t n) { static_cast<std::string*>(to)->append(b, n); }, &answer);
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(answer, error);
  }
}

}  // namespace
}  // namespace zrtest
