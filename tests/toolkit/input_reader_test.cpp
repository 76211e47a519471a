/*
 * Types bytes into a pipe, lets a reader wait on the other end and checks why the wait ended and
 * which inputs came out. Decoder and reader live through a whole test, so a sequence cut short in
 * one wait can be completed or dropped in the next. The clock is real, so elapsed times are
 * checked from below and not from above.
 */
#include "toolkit/term/input_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal_pipe.h"

namespace {

using tk::term::DecodedInput;
using tk::term::InputReader;
using tk::term::SteadyMillis;

// A reader of a pipe that the test types into.
class InputReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(pipe_.ok()); }

  tk::test::TerminalPipe pipe_;
  tk::term::KeyDecoder decoder_{tk::term::KeyDecoderOptions{}};
  tk::term::SignalWatch signals_;
  // Built from the three members above it; members are constructed in the order of their
  // declaration, so it must stay below them.
  InputReader reader_{pipe_.ReadEnd(), decoder_, signals_};
  std::vector<DecodedInput> out_;
};

DecodedInput Key(uint16_t word) { return DecodedInput::Key(word); }

TEST_F(InputReaderTest, ABurstOfKeysIsReadAndDecodedInOneWait) {
  ASSERT_TRUE(pipe_.Put("ab\x1b[A\r"));
  EXPECT_EQ(reader_.Wait(std::nullopt, out_), InputReader::Wake::Inputs);
  std::vector<DecodedInput> typed;
  // The words of a and b come from a second decoder fed directly, so the way through the pipe is
  // compared with plain decoding.
  tk::term::KeyDecoder(tk::term::KeyDecoderOptions{}).Feed("ab", typed);
  ASSERT_EQ(typed.size(), 2u);
  EXPECT_EQ(out_, (std::vector<DecodedInput>{typed[0], typed[1], Key(tk::key::Up), Key(tk::key::Enter)}));
}

TEST_F(InputReaderTest, ALoneEscIsTheEscKeyOnceTheEscDelayHasPassed) {
  ASSERT_TRUE(pipe_.Put("\x1b"));
  const uint64_t start = SteadyMillis();
  // No deadline is given, so the Esc delay itself has to end this wait.
  EXPECT_EQ(reader_.Wait(std::nullopt, out_), InputReader::Wake::Inputs);
  EXPECT_GE(SteadyMillis() - start, InputReader::kEscapeDelayMs);
  EXPECT_EQ(out_, std::vector<DecodedInput>{Key(tk::key::Esc)});
}

// A deadline before the Esc delay ends the wait with the sequence still held;
// its rest arriving in the next read completes it.
TEST_F(InputReaderTest, ASequenceSplitAcrossReadsIsJoinedWithinTheEscDelay) {
  ASSERT_TRUE(pipe_.Put("\x1b["));
  EXPECT_EQ(reader_.Wait(SteadyMillis() + 5, out_), InputReader::Wake::Timeout);
  EXPECT_TRUE(out_.empty());
  ASSERT_TRUE(pipe_.Put("B"));
  EXPECT_EQ(reader_.Wait(std::nullopt, out_), InputReader::Wake::Inputs);
  EXPECT_EQ(out_, std::vector<DecodedInput>{Key(tk::key::Down)});
}

TEST_F(InputReaderTest, AMouseReportSplitAcrossReadsIsOneReport) {
  for (const char* rest : {"0;7M", ";20;7M", "M"}) {
    // Ten bytes; taking the rest off leaves 6, 4 and 9 of them, so the cuts fall inside the number
    // 20, after the button code and before the final M.
    const std::string report = "\x1b[<0;20;7M";
    const std::string first = report.substr(0, report.size() - std::string(rest).size());
    out_.clear();
    ASSERT_TRUE(pipe_.Put(first));
    EXPECT_EQ(reader_.Wait(SteadyMillis() + 5, out_), InputReader::Wake::Timeout) << first;
    EXPECT_TRUE(out_.empty()) << first;
    ASSERT_TRUE(pipe_.Put(rest));
    EXPECT_EQ(reader_.Wait(std::nullopt, out_), InputReader::Wake::Inputs) << first;
    EXPECT_EQ(out_, std::vector<DecodedInput>{DecodedInput::Mouse(DecodedInput::Kind::Press, tk::MouseButton::Left,
                                                                  tk::Point{20, 7})})
        << first;
  }
}

TEST_F(InputReaderTest, AnIncompleteSequenceLeftPastTheEscDelayIsDropped) {
  ASSERT_TRUE(pipe_.Put("\x1b[<0;20"));
  // Dropping the sequence gives no input, so the wait goes on to its deadline, three delays away.
  EXPECT_EQ(reader_.Wait(SteadyMillis() + 3 * InputReader::kEscapeDelayMs, out_), InputReader::Wake::Timeout);
  EXPECT_TRUE(out_.empty());
  ASSERT_TRUE(pipe_.Put("x"));
  EXPECT_EQ(reader_.Wait(std::nullopt, out_), InputReader::Wake::Inputs);
  // If the sequence were still held, x would end it as its final byte and no key would come out.
  ASSERT_EQ(out_.size(), 1u) << "only the key typed after it";
}

TEST_F(InputReaderTest, TheDeadlineAndTheEndOfInputEndTheWait) {
  const uint64_t start = SteadyMillis();
  EXPECT_EQ(reader_.Wait(start + 20, out_), InputReader::Wake::Timeout);
  EXPECT_GE(SteadyMillis() - start, 20u);
  pipe_.CloseWriteEnd();
  EXPECT_EQ(reader_.Wait(std::nullopt, out_), InputReader::Wake::Ended);
  EXPECT_TRUE(out_.empty());
}

}  // namespace
