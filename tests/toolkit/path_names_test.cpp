/*
 * Checks three string helpers for file names against tables of inputs and expected results. In the
 * first two, slash, backslash and colon all end the directory part, so a dot before the last of
 * them is not taken for an extension.
 */
#include "toolkit/path_names.h"

#include <gtest/gtest.h>

namespace {

TEST(PathNames, ForceExtension) {
  struct Case {
    const char* name;
    const char* forced;
  };
  const Case cases[] = {
      {"", ""},
      {"abc", "abc.zr1"},
      {"abc.txt", "abc.zr1"},
      {"abc.", "abc.zr1"},
      {"abc.ZR1", "abc.ZR1"},      // already zr1 in some case: kept as it is
      {"SAMPLE.Zr1", "SAMPLE.Zr1"},
      {"abc.zr1x", "abc.zr1"},
      {"a.b.c", "a.b.zr1"},        // only the last extension is replaced
      {"sub.d/abc", "sub.d/abc.zr1"},
      {"sub.d\\abc", "sub.d\\abc.zr1"},
      {"a.b:abc", "a.b:abc.zr1"},
      {"../data/x.txt", "../data/x.zr1"},
      {".hidden", ".zr1"},
  };
  for (const Case& c : cases) EXPECT_EQ(tk::ForceExtension(c.name, "zr1"), c.forced) << c.name;
}

// Unlike ForceExtension, the name is cut at its first dot: "sub/a.b.c" gives "a". A name that
// starts with a dot, such as "..", comes out empty.
TEST(PathNames, BareName) {
  struct Case {
    const char* path;
    const char* bare;
  };
  const Case cases[] = {
      {"", ""},           {"abc", "abc"},         {"abc.txt", "abc"},         {"a:abc", "abc"},
      {"a:\\x\\abc.zr1", "abc"}, {"/home/u/SAMPLE.ZR1", "SAMPLE"}, {"sub/a.b.c", "a"}, {"dir.x/", ""},
      {"x.zr1/..", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(tk::BareName(c.path), c.bare) << c.path;
}

// The drive goes, backslashes turn into slashes, and a leading backslash stays as a leading slash.
TEST(PathNames, TypedPath) {
  EXPECT_EQ(tk::TypedPath("copy"), "copy");
  EXPECT_EQ(tk::TypedPath("a:copy"), "copy");
  EXPECT_EQ(tk::TypedPath("sub\\copy"), "sub/copy");
  EXPECT_EQ(tk::TypedPath("c:\\d\\x"), "d/x");
  EXPECT_EQ(tk::TypedPath("\\d\\x"), "/d/x");
  EXPECT_EQ(tk::TypedPath("a:"), "");
}

}  // namespace
