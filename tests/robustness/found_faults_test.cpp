// Faults the random input found, each pinned down where it was.
#include <gtest/gtest.h>

#include "files/file_commands.h"
#include "robustness/robust_support.h"
#include "shell/program.h"
#include "support/test_app.h"

namespace {

using namespace tk::key;

// New empties both tables; the current person and event had pointed past them.
TEST(FoundFaults, NewLeavesNoCurrentRecordBeyondTheEmptyTables) {
  zrtest::TestApp app;
  app.term.Key(Esc);
  zr::StartUp(app.context());
  zr::Dataset& d = app.dataset();
  d.loaded = true;
  d.personCount = 5;
  d.eventCount = 4;
  d.currentPerson = 3;
  d.currentEvent = 4;
  app.term.Type("fresh").Key(Enter);
  zr::NewDataset(app.context());
  EXPECT_EQ(d.personCount, 0);
  EXPECT_EQ(d.currentPerson, 0);
  EXPECT_EQ(d.currentEvent, 0);
  EXPECT_EQ(robust::DatasetBoundsFault(d), "");
}

}  // namespace
