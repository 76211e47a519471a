// The line in words that follows a run-time error report.
#include "dataset/io_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "support/temp_dir.h"

namespace {

// Checks the two texts made from a run-time error: the explanation in words and the numeric
// report. Each row of a table gives a code, a site and a detail, from which one error is built and
// passed to both functions. Details come from FailedOperation for system errors, or from this
// helper, which starts with a read that has no system error and adds the line, the offending text
// and whether that text was cut.
zr::ErrorDetail BadNumber(std::string path, int line, std::string text, bool cut = false) {
  zr::ErrorDetail detail = zr::FailedOperation(std::move(path), "read", 0);
  detail.line = line;
  detail.text = std::move(text);
  detail.textCut = cut;
  return detail;
}

struct ExplanationCase {
  int code;
  zr::ErrorSite site;
  zr::ErrorDetail detail;
  std::string expected;
};

TEST(RuntimeErrorExplanation, SaysWhichFileWhichOperationAndWhy) {
  zrtest::TempDir dir;
  const std::string here = dir.Path();
  // Relative names are completed with the current folder and tidied as text: a/../b/c.zr1 is
  // reported in b, though neither folder is made here. A whole number out of range, such as
  // -40000, is told the range, while +-1 is only called not a number. A cut text gets dots inside
  // the quotes and no range.
  const std::vector<ExplanationCase> cases = {
      {5, zr::ErrorSite::Log, zr::FailedOperation("zr.log", "create", EACCES),
       "cannot create zr.log in " + here + ": Permission denied"},
      {5, zr::ErrorSite::Log, zr::FailedOperation("/zr.log", "create", EROFS),
       "cannot create zr.log in /: Read-only file system"},
      {101, zr::ErrorSite::Log, zr::FailedOperation("zr.log", "write", ENOSPC),
       "cannot write zr.log in " + here + ": No space left on device"},
      {2, zr::ErrorSite::Reader, zr::FailedOperation("rome.zr1", "open", ENOENT),
       "cannot open rome.zr1 in " + here + ": No such file or directory"},
      {3, zr::ErrorSite::Reader, zr::FailedOperation("a/../b/c.zr1", "open", ENOTDIR),
       "cannot open c.zr1 in " + here + "/b: Not a directory"},
      {100, zr::ErrorSite::Reader, zr::FailedOperation("/x/y.zr1", "read", EIO),
       "cannot read y.zr1 in /x: Input/output error"},
      {106, zr::ErrorSite::Reader, BadNumber("rome.zr1", 37, "abc"),
       "line 37 of rome.zr1 in " + here + ": 'abc' is not a number"},
      {106, zr::ErrorSite::Reader, BadNumber("/d/r.zr1", 2, "-40000"),
       "line 2 of r.zr1 in /d: '-40000' is not a number from -32768 to 32767"},
      {106, zr::ErrorSite::Reader, BadNumber("/d/r.zr1", 9, "+-1"), "line 9 of r.zr1 in /d: '+-1' is not a number"},
      {106, zr::ErrorSite::Reader, BadNumber("/d/r.zr1", 5, std::string(40, '7'), true),
       "line 5 of r.zr1 in /d: '" + std::string(40, '7') + "...' is not a number"},
      // Control bytes stay: the line is escaped where it is written.
      {2, zr::ErrorSite::Reader, zr::FailedOperation("/t/\x1b]2;x\x07.zr1", "open", ENOENT),
       "cannot open \x1b]2;x\x07.zr1 in /t: No such file or directory"},
      // Without a detail, the error number in words.
      {101, zr::ErrorSite::Writer, {}, "run-time error 101: disk write error"},
      {106, zr::ErrorSite::Reader, {}, "run-time error 106: invalid numeric format"},
  };
  for (const ExplanationCase& c : cases) {
    SCOPED_TRACE(c.expected);
    const zr::RuntimeError error(c.code, c.site, c.detail);
    EXPECT_EQ(zr::RuntimeErrorExplanation(error), c.expected);
    // The site's number follows three zeros and the part after the colon is fixed, so only the
    // code and the site vary, whatever the detail says.
    EXPECT_EQ(zr::RuntimeErrorReport(error), "Runtime error " + std::to_string(c.code) + " at 000" +
                                                 std::to_string(static_cast<int>(c.site)) + ":0000.");
  }
}

}  // namespace
