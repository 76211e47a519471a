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

namespace {

// SIGTSTP, SIGTTIN and SIGTTOU from outside ask to suspend and SIGCONT says
// the program was continued: each is taken once, at the next wait (the
// signals are let in with the wait's mask), and stops nothing by itself.
TEST(SignalWatch, SuspendAndContinueSignalsAreTakenOnceAtTheNextWait) {
  tk::term::SignalWatch watch;
  for (const int signal : {SIGTSTP, SIGTTIN, SIGTTOU}) {
    SCOPED_TRACE(signal);
    EXPECT_FALSE(watch.TakeSuspend());
    ASSERT_EQ(std::raise(signal), 0);  // blocked: it waits, the test goes on
    EXPECT_FALSE(watch.TakeSuspend());
    sigsuspend(watch.WaitMask());  // as the backend's wait lets signals in
    EXPECT_TRUE(watch.TakeSuspend());
    EXPECT_FALSE(watch.TakeSuspend());
    EXPECT_FALSE(watch.TakeContinue());
  }
  ASSERT_EQ(std::raise(SIGCONT), 0);
  sigsuspend(watch.WaitMask());
  EXPECT_TRUE(watch.TakeContinue());
  EXPECT_FALSE(watch.TakeContinue());
  EXPECT_FALSE(watch.TakeSuspend());
}

}  // namespace
