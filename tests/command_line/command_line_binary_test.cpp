// The built program's command line, run as a shell would run it but without a
// terminal: for each argument list, what comes out on standard output and
// standard error, and the exit code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string ReadAll(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
  return text;
}

// Runs zr in `folder` with `arguments`, standard input from /dev/null, a
// UTF-8 locale and no terminal type.
Outcome RunZr(const std::vector<std::string>& arguments, const std::string& folder = ".",
              const std::string& stdoutPath = "") {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int in = ::open("/dev/null", O_RDONLY);
    const int outFd = stdoutPath.empty() ? ::fileno(out) : ::open(stdoutPath.c_str(), O_WRONLY);
    ::dup2(in, 0);
    ::dup2(outFd, 1);
    ::dup2(::fileno(err), 2);
    std::vector<char*> argv;
    std::string binary = ZR_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> words = arguments;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::string lang = "LANG=C.UTF-8";
    std::string all = "LC_ALL=C.UTF-8";
    std::string path = "PATH=/usr/bin:/bin";
    char* env[] = {lang.data(), all.data(), path.data(), nullptr};
    ::execve(binary.c_str(), argv.data(), env);
    ::_exit(127);
  }
  Outcome outcome;
  int status = 0;
  ::waitpid(pid, &status, 0);
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.out = ReadAll(out);
  outcome.err = ReadAll(err);
  std::fclose(out);
  std::fclose(err);
  return outcome;
}

const std::string kTry = "Try 'zr --help'.\n";

struct BinaryCase {
  std::vector<std::string> arguments;
  int exitCode;
  std::string out;  // a regular expression for the whole of standard output
  std::string err;  // the whole of standard error
};

std::string Shown(const std::vector<std::string>& words) {
  std::string text = "zr";
  for (const std::string& w : words) text += " [" + w + "]";
  return text;
}

class CommandLineBinary : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("zr-cli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Folder() const { return folder_.string(); }
  std::filesystem::path folder_;
};

TEST_F(CommandLineBinary, EachArgumentListAnswersOnTheRightStreamWithTheRightCode) {
  const std::string usage = "Usage: zr \\[OPTION\\]\\.\\.\\. \\[FILE\\]\n(.*\n)*";
  const std::string version = "zr 2\\.18( \\(git [A-Za-z0-9._+-]+\\))?\n";
  const std::vector<BinaryCase> cases = {
      {{"--help"}, 0, usage, ""},
      {{"-h"}, 0, usage, ""},
      {{"--version"}, 0, version, ""},
      {{"-V"}, 0, version, ""},
      {{"--bogus"}, 2, "", "zr: unknown option '--bogus'\n" + kTry},
      {{"-q"}, 2, "", "zr: unknown option '-q'\n" + kTry},
      {{"--version=2"}, 2, "", "zr: option '--version' takes no value\n" + kTry},
      {{"a.zr1", "b.zr1"}, 2, "", "zr: one file at most: 'b.zr1' follows 'a.zr1'\n" + kTry},
      {{"missing.zr1"}, 1, "", "zr: missing.zr1: No such file or directory\n"},
      {{"nowhere/missing.zr1"}, 1, "", "zr: nowhere/missing.zr1: No such file or directory\n"},
      {{"."}, 1, "", "zr: .: Is a directory\n"},
      // Control bytes in what the user gave come back escaped, never raw.
      {{"\x1b]2;owned\x07.zr1"}, 1, "", "zr: \\x1b]2;owned\\x07.zr1: No such file or directory\n"},
      {{"--\x1b[31mred"}, 2, "", "zr: unknown option '--\\x1b[31mred'\n" + kTry},
      {{"\xc2\x9b"
        "2J.zr1"},
       1,
       "",
       "zr: \\xc2\\x9b2J.zr1: No such file or directory\n"},
  };
  for (const BinaryCase& c : cases) {
    SCOPED_TRACE(Shown(c.arguments));
    const Outcome got = RunZr(c.arguments, Folder());
    EXPECT_EQ(got.exitCode, c.exitCode);
    EXPECT_TRUE(std::regex_match(got.out, std::regex(c.out))) << got.out;
    EXPECT_EQ(got.err, c.err);
  }
}

TEST_F(CommandLineBinary, HelpListsEveryOptionAndTheFilesAndVersionMatchesIt) {
  const Outcome help = RunZr({"--help"}, Folder());
  for (const char* word : {"-h, --help", "-V, --version", "zr.log", "zr.prn", "NO_COLOR", "TERM"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word << "\n" << help.out;
  EXPECT_EQ(RunZr({"-V"}, Folder()).out, RunZr({"--version"}, Folder()).out);
}

TEST_F(CommandLineBinary, AnAnswerThatCannotBeWrittenIsAnError) {
  const Outcome full = RunZr({"--help"}, Folder(), "/dev/full");
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_EQ(full.err, "zr: cannot write the answer to standard output\n");
}

TEST_F(CommandLineBinary, ARefusedCommandLineTouchesNoFile) {
  RunZr({"--bogus"}, Folder());
  RunZr({"missing.zr1"}, Folder());
  RunZr({"--help"}, Folder());
  EXPECT_TRUE(std::filesystem::is_empty(folder_));  // no zr.log, no zr.prn
}

}  // namespace
