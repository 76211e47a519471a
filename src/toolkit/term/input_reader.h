// Reading the terminal: one read takes every byte the terminal has sent, the
// key decoder turns them into inputs. The wait blocks until there is input,
// a signal, or the one timed event asked for (the end of the Esc delay for a
// sequence held incomplete, or the caller's deadline): nothing wakes it
// otherwise.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "toolkit/term/key_decoder.h"
#include "toolkit/term/signals.h"

namespace tk::term {

// Milliseconds on the steady clock, the backend's time for every wait.
uint64_t SteadyMillis();

class InputReader {
 public:
  // How long the terminal may take between the bytes of one sequence: quick
  // for Esc, safe over slower links.
  static constexpr uint64_t kEscapeDelayMs = 50;

  InputReader(int fd, KeyDecoder& decoder, const SignalWatch& signals);

  enum class Wake : uint8_t {
    Inputs,   // inputs were appended
    Signal,   // a signal came: the caller asks the watch which
    Timeout,  // the deadline passed
    Ended,    // the terminal is gone (hung up, or the end of input)
  };
  // Waits until one of those; `deadline` on SteadyMillis(), none: no limit.
  Wake Wait(std::optional<uint64_t> deadline, std::vector<DecodedInput>& out);

  // Sleeps `milliseconds` reading nothing, so that keys stay queued; ends
  // early when a signal asks the program to end.
  void Sleep(int milliseconds);

 private:
  int fd_;
  KeyDecoder& decoder_;
  const SignalWatch& signals_;
  uint64_t heldSince_ = 0;  // when the decoder began to hold its sequence
};

}  // namespace tk::term
