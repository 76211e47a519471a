/*
 * Waits on the terminal's descriptor with ppoll, reads what is ready and passes it to the shared
 * key decoder. When the decoder is left holding a partial sequence, the next pass of the loop
 * wakes at the earlier of the Esc delay's end and the caller's deadline. Waiting and sleeping both
 * use the signal watch's mask and the same steady clock.
 */
#include "toolkit/term/input_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <string_view>

namespace tk::term {
namespace {

constexpr size_t kReadSize = 4096;

// 1250 ms becomes 1 s and 250000000 ns; ppoll rejects a nanosecond part of a full second or more.
timespec Span(uint64_t milliseconds) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(milliseconds / 1000);
  ts.tv_nsec = static_cast<long>((milliseconds % 1000) * 1000000);
  return ts;
}

}  // namespace

uint64_t SteadyMillis() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

InputReader::InputReader(int fd, KeyDecoder& decoder, const SignalWatch& signals)
    : fd_(fd), decoder_(decoder), signals_(signals) {}

InputReader::Wake InputReader::Wait(std::optional<uint64_t> deadline, std::vector<DecodedInput>& out) {
  for (;;) {
    std::optional<uint64_t> until = deadline;
    if (decoder_.Holding()) {
      const uint64_t escapeEnd = heldSince_ + kEscapeDelayMs;
      if (!until || escapeEnd < *until) until = escapeEnd;
    }
    timespec span{};
    if (until) {
      const uint64_t now = SteadyMillis();
      // A time already past gives a zero span, not an unsigned wrap, so waiting input is still
      // read before a timeout is reported.
      span = Span(*until > now ? *until - now : 0);
    }
    pollfd fd{fd_, POLLIN, 0};
    const int ready = ::ppoll(&fd, 1, until ? &span : nullptr, signals_.WaitMask());
    if (ready < 0) {
      if (errno == EINTR) return Wake::Signal;
      return Wake::Ended;
    }
    if (ready == 0) {
      // The caller's deadline may have ended the wait first, so the clock is checked again before
      // flushing.
      if (decoder_.Holding() && SteadyMillis() >= heldSince_ + kEscapeDelayMs) {
        decoder_.Flush(out);
        if (!out.empty()) return Wake::Inputs;
      }
      if (deadline && SteadyMillis() >= *deadline) return Wake::Timeout;
      continue;
    }
    // Tested before the hang-up flags, so that bytes still queued are read first.
    if (fd.revents & POLLIN) {
      char bytes[kReadSize];
      const ssize_t n = ::read(fd_, bytes, sizeof bytes);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) return Wake::Ended;
      decoder_.Feed(std::string_view(bytes, static_cast<size_t>(n)), out);
      // Each read that leaves bytes held restarts the delay.
      if (decoder_.Holding()) heldSince_ = SteadyMillis();  // the rest may follow in a moment
      if (!out.empty()) return Wake::Inputs;
      continue;
    }
    if (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) return Wake::Ended;
  }
}

void InputReader::Sleep(int milliseconds) {
  if (milliseconds <= 0) return;
  const uint64_t end = SteadyMillis() + static_cast<uint64_t>(milliseconds);
  // The remainder is recomputed after each wake: a 100 ms sleep interrupted after 30 ms continues
  // for 70.
  for (uint64_t now = SteadyMillis(); now < end && signals_.EndSignalSeen() == 0; now = SteadyMillis()) {
    const timespec span = Span(end - now);
    ::ppoll(nullptr, 0, &span, signals_.WaitMask());
  }
}

}  // namespace tk::term
