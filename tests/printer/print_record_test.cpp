// What every destination tells of its last job, and the PDF destination
// drawing with the function it is handed.
#include <gtest/gtest.h>

#include <memory>

#include "dataset/file_system.h"
#include "printer/destinations.h"
#include "support/temp_dir.h"

namespace zrtest {
namespace {

// Two printed pages: a form feed between them.
constexpr const char* kTwoPages = "one\r\n\f\r\ntwo\r\n";

TEST(PrintRecord, EveryDestinationSaysWhereItsLastJobWentAndItsPages) {
  const TempDir dir;
  zr::RealFileSystem files;
  int drawn = 0;
  const zr::PagesToPdf fakePdf = [&drawn](const std::vector<zr::PrintedPage>& pages, std::string&) {
    ++drawn;
    return std::optional<std::string>("%PDF-" + std::to_string(pages.size()));
  };
  struct Case {
    std::string dest;
    std::string where;
  };
  const Case cases[] = {{"zr.prn", "zr.prn"}, {"out.txt", "out.txt"}, {"out.pdf", "out.pdf"},
                        {"|cat > /dev/null", "|cat > /dev/null"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dest);
    zr::PrinterDestination destination;
    std::string error;
    ASSERT_TRUE(zr::ParseDestination(c.dest, destination, error)) << error;
    const std::unique_ptr<zr::Printer> printer = zr::MakePrinter(destination, fakePdf, files);
    EXPECT_EQ(printer->LastPrint().pages, 0);  // nothing printed yet
    ASSERT_TRUE(printer->Write(kTwoPages).ok());
    ASSERT_TRUE(printer->EndJob().ok());
    EXPECT_EQ(printer->LastPrint().where, c.where);
    EXPECT_EQ(printer->LastPrint().pages, 2);
    ASSERT_TRUE(printer->Write("three\r\n").ok());
    ASSERT_TRUE(printer->EndJob().ok());
    EXPECT_EQ(printer->LastPrint().pages, 1);
    // A job of nothing leaves the record of the last one.
    ASSERT_TRUE(printer->EndJob().ok());
    EXPECT_EQ(printer->LastPrint().pages, 1);
    printer->Finish();
  }
  // The PDF destination drew with the function it was handed, all the run's
  // pages each time, and wrote what it drew.
  EXPECT_EQ(drawn, 2);
  EXPECT_EQ(dir.Read("out.pdf"), "%PDF-2");
}

TEST(PdfPrinter, ADrawingThatFailsFailsTheJobAndNamesTheFile) {
  const TempDir dir;
  zr::RealFileSystem files;
  zr::PdfPrinter printer("out.pdf",
                         [](const std::vector<zr::PrintedPage>&, std::string& error) {
                           error = "no fonts";
                           return std::optional<std::string>();
                         },
                         files);
  ASSERT_TRUE(printer.Write(kTwoPages).ok());
  const zr::IoResult ended = printer.EndJob();
  EXPECT_FALSE(ended.ok());
  EXPECT_EQ(ended.what, "out.pdf: no fonts");
  EXPECT_FALSE(dir.Exists("out.pdf"));
}

}  // namespace
}  // namespace zrtest
