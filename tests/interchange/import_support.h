// Running an import in a test and reading what it said.
#pragma once
#include <memory>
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

}  // namespace zrtest
