#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/log.h"

namespace {

constexpr const char* kMeminfo =
    "MemTotal:       24678068 kB\n"
    "MemFree:         1045612 kB\n"
    "MemAvailable:   20117336 kB\n"
    "Buffers:          590360 kB\n"
    "HugePages_Total:       0\n";

// The available memory is MemAvailable's figure in KiB, as bytes; a text
// without that line, or with another figure in its place, gives none.
TEST(MemoryFigures, AreMemAvailableOfTheSystemsText) {
  struct Case {
    const char* name;
    std::string text;
    uint64_t bytes;
  };
  for (const Case& c : {Case{"meminfo", kMeminfo, 20117336ull * 1024},
                        Case{"first line, no newline", "MemAvailable: 7 kB", 7 * 1024},
                        Case{"no such line", "MemTotal:       24678068 kB\nMemFree:  1045612 kB\n", 0},
                        Case{"another label ending alike", "XMemAvailable:   5 kB\n", 0},
                        Case{"no figure", "MemAvailable:  kB\nMemFree:  9 kB\n", 0}, Case{"empty", "", 0}}) {
    const zr::MemoryFigures figures = zr::MemoryFiguresOf(c.text);
    EXPECT_EQ(figures.totalFree, c.bytes) << c.name;
    EXPECT_EQ(figures.largestBlock, c.bytes) << c.name;
  }
}

// Measured: the figure of /proc/meminfo, which moves a little between two
// readings.
TEST(MemoryFigures, AreMeasuredFromTheSystem) {
  std::ifstream meminfo("/proc/meminfo");
  std::stringstream text;
  text << meminfo.rdbuf();
  const uint64_t read = zr::MemoryFiguresOf(text.str()).totalFree;
  ASSERT_GT(read, 0u) << text.str();
  const zr::MemoryFigures measured = zr::MeasureMemory();
  EXPECT_GT(measured.totalFree, read / 2);
  EXPECT_LT(measured.totalFree, read * 2);
  EXPECT_EQ(measured.largestBlock, measured.totalFree);
}

}  // namespace
