// Running an import in a test and reading what it said.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "dataset/dataset.h"
#include "interchange/text_position.h"

namespace zrtest {

struct Imported {
  bool ok = false;
  std::unique_ptr<zr::Dataset> dataset = std::make_unique<zr::Dataset>();
  zr::Diagnostics diagnostics;

  // Every message, one "LINE:COLUMN: error: text" per line.
  std::string Said() const {
    std::string text;
    for (const zr::Diagnostic& d : diagnostics.Sorted()) text += zr::DiagnosticLine("in", d) + "\n";
    return text;
  }
  // The first error, or an empty one.
  zr::Diagnostic FirstError() const {
    for (const zr::Diagnostic& d : diagnostics.List())
      if (d.error) return d;
    return {};
  }
};

// An input an import refuses, and where its first error is and what it says.
struct BadCase {
  const char* what;
  std::string text;
  int line;
  int column;
  const char* says;
};

// Each case is refused, its first error at its line and column and saying
// what it should.
inline void ExpectRefused(std::span<const BadCase> cases, Imported (*import)(const std::string&)) {
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Imported r = import(c.text);
    EXPECT_FALSE(r.ok);
    const zr::Diagnostic first = r.FirstError();
    EXPECT_TRUE(first.error) << r.Said();
    EXPECT_EQ(first.at.line, c.line) << r.Said();
    EXPECT_EQ(first.at.column, c.column) << r.Said();
    EXPECT_NE(first.message.find(c.says), std::string::npos) << r.Said();
  }
}

}  // namespace zrtest
