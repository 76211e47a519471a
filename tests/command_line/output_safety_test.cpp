// The command line's exports and imports under pressure: inputs far too
// large, too little memory. Each run is a child of its own, measured alone.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "command_line/run_zr.h"

namespace {

namespace fs = std::filesystem;

using zrtest::Outcome;
using zrtest::RunSetup;

constexpr size_t kSixteenMegabytes = size_t{16} * 1024 * 1024;

class OutputSafety : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("zr-output-safety-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  Outcome Run(const std::vector<std::string>& arguments, RunSetup setup = {}) {
    setup.folder = folder_.string();
    return zrtest::RunZrWith(arguments, setup);
  }

  // `head`, then `row` again and again, then `tail`, 16 MB in all.
  void WriteLarge(const std::string& name, const std::string& head, const std::string& row, const std::string& tail) {
    std::string text = head;
    while (text.size() + row.size() + tail.size() <= kSixteenMegabytes) text += row;
    text += tail;
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }

  fs::path folder_;
};

// Only the rows up to the first past a table's limit are read, whatever
// follows them.
TEST_F(OutputSafety, A16MegabyteImportIsRefusedInLittleMemoryAndTime) {
  WriteLarge("rows.csv", "name,start,end\n", "x,,\n", "");
  WriteLarge("rows.json", "{\"people\":[{}", ",{}", "]}");
  const struct {
    std::string input;
    std::string firstError;
  } cases[] = {
      {"rows.csv", "rows.csv:602:1: error: more than 600 people (this is person 601)\n"},
      {"rows.json", "rows.json:1:1812: error: more than 600 people (this is person 601)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    ASSERT_GE(fs::file_size(folder_ / c.input), kSixteenMegabytes - 4);
    const Outcome o = Run({"--import", c.input, "out.zr1"});
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_NE(o.err.find(c.firstError), std::string::npos) << o.err;
    EXPECT_LT(o.peakKilobytes, 256 * 1024);
    EXPECT_LT(o.seconds, 2.0);
    EXPECT_FALSE(fs::exists(folder_ / "out.zr1"));
  }
}

// A row of millions of fields is a fault of the text, found before they are kept.
TEST_F(OutputSafety, AMillionColumnsAreRefused) {
  WriteLarge("wide.csv", "name,start,end", ",x", "\n");
  const Outcome o = Run({"--import", "wide.csv", "out.zr1"});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("wide.csv:1:"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("error: more than 1000 fields in one row"), std::string::npos) << o.err;
  EXPECT_LT(o.peakKilobytes, 256 * 1024);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__has_feature)
#define ZR_PLAIN_MEMORY 1
#elif defined(__has_feature)
#if !__has_feature(address_sanitizer)
#define ZR_PLAIN_MEMORY 1
#endif
#endif

// Out of memory is an error like any other: a message and exit 1, not an abort.
TEST_F(OutputSafety, OutOfMemoryIsAnError) {
#ifndef ZR_PLAIN_MEMORY
  GTEST_SKIP() << "a sanitizer reserves more address space than the limit allows";
#else
  WriteLarge("big.json", "{\"people\":[{\"name\":\"", "abcdefgh", "\"}]}");
  RunSetup setup;
  // Room for the program, not for a second copy of the 16 MB it reads.
  setup.limits = {{RLIMIT_AS, 40ul * 1024 * 1024}};
  const Outcome o = Run({"--import", "big.json", "out.zr1"}, setup);
  EXPECT_EQ(o.exitCode, 1) << o.err;
  EXPECT_EQ(o.err, "zr: out of memory while importing big.json; nothing was written\n");
  EXPECT_FALSE(fs::exists(folder_ / "out.zr1"));
#endif
}

}  // namespace
