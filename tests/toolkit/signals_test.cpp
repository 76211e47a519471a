#include "toolkit/term/signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// A signal asking the program to end is known at once, also while it waits
// blocked outside the backend's waits (a long file read asks about it). What
// a watch has seen stays seen for the rest of the process, so the test sends
// one signal.
TEST(SignalWatch, AnEndSignalSentOutsideAWaitIsKnownAtOnce) {
  tk::term::SignalWatch watch;
  EXPECT_EQ(watch.EndSignal(), 0);
  ASSERT_EQ(std::raise(SIGTERM), 0);  // blocked: it waits, the test goes on
  EXPECT_EQ(watch.EndSignal(), SIGTERM);
  watch.Release();  // taken by the watch's handler, not by the default action
  EXPECT_EQ(watch.EndSignal(), SIGTERM);
}

}  // namespace
