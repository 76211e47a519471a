/*
 * Feeds scripted random numbers and builds the context over the test's own parts.
 */
#include "support/test_app.h"

namespace zrtest {

int FixedRandom::Next(int n) {
  if (n <= 0) return 0;
  if (sequence.empty()) return fallBackToEngine ? engine.Next(n) : 0;
  const int v = sequence.front();
  sequence.pop_front();
  // Brings negatives into 0..n-1 too: v = -1 with n = 6 gives 5.
  return ((v % n) + n) % n;
}

TestApp::TestApp(tk::ScriptedTerminal::Options options)
    : term(options), ctx(std::make_unique<zr::AppContext>(ui, log, printer, files, random)) {}

}  // namespace zrtest
