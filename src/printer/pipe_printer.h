// The pipe destination (|command): the raw bytes piped to /bin/sh -c command.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "printer/output_tail.h"
#include "printer/print_job.h"
#include "printer/printer.h"

namespace zr {

// Pipes the bytes to a command, started at the first print. The command gets
// every signal at its default, a session and process group of its own (the
// terminal is not its), the pipe as its input and a second pipe for its
// output and errors, which this printer reads whenever it waits on the
// command and keeps the last 64 KB of (OutputTail), for the last line a
// failure message quotes. A command that writes more than a pipe holds while
// nothing is printed waits until the next print or the end.
//
// When the printer stops the command (at the end of the program, or after a
// failed write) it closes the command's input and waits a while for it to
// end; then its whole process group is sent SIGTERM and, 2 s later, SIGKILL,
// so that nothing it started outlives the program.
class PipePrinter : public Printer {
 public:
  // `grace` is how long the end of a job waits for a command that gives up at
  // once (an unknown printer name) before the job counts as done.
  // A write the command does not take (it stopped reading) gives up once
  // `endRequested` says the program is to end.
  explicit PipePrinter(std::string command, std::chrono::milliseconds grace = std::chrono::milliseconds(200),
                       std::function<bool()> endRequested = {});
  ~PipePrinter() override;
  PipePrinter(const PipePrinter&) = delete;
  PipePrinter& operator=(const PipePrinter&) = delete;
  IoResult Write(std::string_view bytes) override;
  IoResult EndJob() override;
  std::string Finish() override;
  PrintRecord LastPrint() const override { return job_.Last(); }

  // What is kept of the command's output.
  const OutputTail& Output() const { return kept_; }

 private:
  IoResult Start();
  // Writes all of `bytes`, reading the command's output meanwhile: 0, or
  // the errno of the failure (ECANCELED once the program is to end).
  int Push(std::string_view bytes);
  // Reads what the command's output pipe holds now (a bounded amount).
  void ReadOutput();
  // Closes the pipe, waits up to `wait` for the command and says how it
  // ended: empty when it exited with status 0, or when it had to be ended.
  std::string Stop(std::chrono::milliseconds wait);
  // Sends the command's process group SIGTERM, then SIGKILL after 2 s, and
  // reaps the shell (`status`) when that was not done yet.
  void EndGroup(bool& reaped, int& status);
  IoResult Failure(const std::string& why);

  std::string command_;
  std::chrono::milliseconds grace_;
  std::function<bool()> endRequested_;
  int inputPipe_ = -1;   // the command's input, written here
  int outputPipe_ = -1;  // its output and errors, read here
  pid_t pid_ = -1;        // the shell, leader of the command's process group
  OutputTail kept_;
  PrintJob job_;
};

}  // namespace zr
