/*
 * Finds, opens, reads and extends a study file. OpenStudyHistory settles the dataset's absolute
 * path and the file's place, then calls StudyFile::Open, which creates the file or checks its
 * header and passes the rest to StudyFileReader to fill reviews_ and states_. Append later writes
 * one line and then updates the same two members. startsMidLine_ links reading and appending: it
 * tells Append that the last line in the file lacks its LF. Failures come back as message strings.
 */
#include "study/study_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "dataset/file_system.h"
#include "study/clock.h"
#include "text/unicode_text.h"

namespace zr::study {
namespace {

constexpr std::string_view kHeaderStart = "# zr study 1 ";
// The part shared by every format number. Open tests it first, then the longer kHeaderStart, to
// tell a foreign file from a study file of another format.
constexpr std::string_view kFilePrefix = "# zr study ";
constexpr uint64_t kMegabyte = 1024ull * 1024;

// "a/b" gives "a", "/b" gives "/", and a bare "b" gives "." so that the result can always be
// opened as a folder.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Takes the error as a value, so callers can save errno before clean-up calls such as close and
// unlink overwrite it.
std::string SystemError(const std::string& path, const char* what, int err) {
  return path + ": " + what + ": " + std::strerror(err);
}

// Flushing a file does not by itself flush its name in the folder, so this follows a create or a
// rename. It is best effort: a folder that cannot be opened or flushed is not reported.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes all of the bytes; 0 or the errno value.
int WriteAll(int fd, std::string_view bytes) {
  // write may take fewer bytes than asked, so the loop goes on with the rest; a call interrupted
  // by a signal is simply tried again.
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return 0;
}

// Makes the missing folders of a path, each with mode 0700.
std::string MakeFolders(const std::string& folder) {
  std::string partial;
  size_t at = 0;
  // For "/a/b" the prefixes are "", "/a" and "/a/b"; the empty one before the leading slash is
  // skipped.
  while (at <= folder.size()) {
    const size_t slash = folder.find('/', at);
    const size_t end = slash == std::string::npos ? folder.size() : slash;
    partial = folder.substr(0, end);
    at = end + 1;
    if (partial.empty()) continue;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      return SystemError(partial, "cannot make the folder", errno);
    }
    if (slash == std::string::npos) break;
  }
  // EEXIST above is accepted for whatever has that name, even a plain file, so the full path is
  // checked to be a folder here.
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return folder + ": not a folder";
  return {};
}

template <typename T>
bool ReadInteger(std::string_view text, T& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must take up the whole field: "12x", " 12" and a value too large for T are all
  // refused.
  return error == std::errc() && end == text.data() + text.size();
}

bool ReadDouble(std::string_view text, double& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan", which the isfinite test turns away.
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// A line as a message shows it: tabs as blanks, other control bytes as '?',
// at most 60 bytes.
std::string Shown(std::string_view line) {
  std::string out;
  for (char c : line.substr(0, 60)) out += c == '\t' ? ' ' : (static_cast<uint8_t>(c) < 0x20 || c == 0x7f) ? '?' : c;
  if (line.size() > 60) out += "...";
  return out;
}

}  // namespace

// The hash is part of the default file name, so any change to it would make existing histories
// impossible to find by default. The multiplication wraps modulo 2^32, as FNV-1a needs, and the
// cast keeps bytes above 0x7f from being sign-extended.
uint32_t Fnv1a32(std::string_view bytes) {
  uint32_t h = 2166136261u;
  for (char c : bytes) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

// Works on the text alone and never asks the file system. "../x.zr1" from "/home/u/data" splits
// into home, u, data, "..", x.zr1; the ".." drops data, leaving "/home/u/x.zr1". The parts are
// views into `joined`, which must therefore outlive them.
std::string AbsoluteDatasetPath(std::string_view path, std::string_view currentFolder) {
  std::string joined =
      !path.empty() && path.front() == '/' ? std::string(path) : std::string(currentFolder) + "/" + std::string(path);
  std::vector<std::string_view> parts;
  const std::string_view all(joined);
  for (size_t at = 0; at <= all.size();) {
    size_t slash = all.find('/', at);
    if (slash == std::string_view::npos) slash = all.size();
    const std::string_view part = all.substr(at, slash - at);
    at = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // ".." at the root stays at the root: "/../a" becomes "/a".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (const std::string_view part : parts) {
    out += '/';
    out += part;
  }
  return out.empty() ? "/" : out;
}

std::string AbsoluteDatasetPath(std::string_view path) {
  // An absolute path needs no current folder, so it still resolves when getcwd would fail.
  if (!path.empty() && path.front() == '/') return AbsoluteDatasetPath(path, "/");
  char folder[4096];
  if (!::getcwd(folder, sizeof folder)) return {};
  return AbsoluteDatasetPath(path, folder);
}

std::string DefaultStudyFilePath(std::string_view datasetPath, std::string_view stateHome, std::string_view home) {
  std::string base;
  if (!stateHome.empty() && stateHome.front() == '/') {
    base = stateHome;
  } else if (!home.empty() && home.front() == '/') {
    base = std::string(home) + "/.local/state";
  } else {
    return {};
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // With the root as base, the "/zr/" added below already brings the slash; keeping "/" would
  // double it.
  if (base == "/") base.clear();
  std::string name(
      datasetPath.substr(datasetPath.rfind('/') == std::string_view::npos ? 0 : datasetPath.rfind('/') + 1));
  // A name that is nothing but ".zr1" is kept, so the part before the hash does not become empty.
  // Only a copy is lower-cased for the test: "Games.ZR1" gives "Games".
  if (name.size() > 4) {
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".zr1") name.resize(name.size() - 4);
  }
  char hash[16];
  // Hashes the whole path, not just the name, so datasets of the same name in different folders
  // get different files.
  std::snprintf(hash, sizeof hash, "%08x", static_cast<unsigned>(Fnv1a32(datasetPath)));
  return base + "/zr/" + name + "-" + hash + ".study";
}

// The path goes in unescaped up to the LF, which is why Open refuses a dataset path containing
// one.
std::string HeaderLine(std::string_view datasetPath) {
  return std::string(kHeaderStart) + std::string(datasetPath) + "\n";
}

namespace {

// A stability or difficulty as it is kept: 17 significant digits, so that it
// reads back as the same number, or, for a number that %.17g writes with
// fewer than 8 (2.5), 8 of them ("2.5000000").
std::string StoredNumber(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  size_t digits = 0;
  bool leading = true;
  for (const char* c = text; *c && *c != 'e' && *c != 'E'; ++c) {
    // Counts significant digits only: signs, points and leading zeros are skipped, and the loop
    // stops at the exponent. 0.1 prints as 0.10000000000000001, which has 17 and is kept as it is.
    if (*c < '0' || *c > '9' || (leading && *c == '0')) continue;
    leading = false;
    ++digits;
  }
  // Loses nothing: a number that needs fewer than 8 digits is written in full by 8, and '#' keeps
  // the trailing zeros.
  if (digits < 8) std::snprintf(text, sizeof text, "%#.8g", value);
  return text;
}

}  // namespace

std::string ReviewLine(const Review& review) {
  std::string line = FormatTime(review.time);
  line += '\t';
  // Keys are held as code page 437 bytes but the file is UTF-8; ParseReviewLine makes the reverse
  // conversion, so the two must change together.
  AppendCp437AsUtf8AsciiKept(line, review.key);
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, "\t%d\t%s\t%s\t%s\t%d\t%d\n", static_cast<int>(review.grade),
                FormatDay(review.after.due).c_str(), StoredNumber(review.after.stability).c_str(),
                StoredNumber(review.after.difficulty).c_str(), static_cast<int>(review.after.reps),
                static_cast<int>(review.after.lapses));
  line += numbers;
  return line;
}

// Builds the result in a local and assigns `review` only at the end, so a refused line leaves the
// caller's value untouched. The LF is optional.
bool ParseReviewLine(std::string_view line, Review& review) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  std::string_view fields[8];
  size_t count = 0;
  for (size_t at = 0;;) {
    const size_t tab = line.find('\t', at);
    // Stops a ninth field before it is written past the array.
    if (count == 8) return false;
    fields[count++] = line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at);
    if (tab == std::string_view::npos) break;
    at = tab + 1;
  }
  if (count != 8) return false;
  const std::optional<int64_t> time = ParseTime(fields[0]);
  const std::optional<int64_t> due = ParseDay(fields[3]);
  if (!time || !due || fields[1].empty()) return false;
  std::optional<std::string> key = Cp437FromUtf8AsciiKept(fields[1]);
  int grade = 0;
  Review r;
  if (!key || !ReadInteger(fields[2], grade) ||
      !GradeFromNumber(grade, r.grade) || !ReadDouble(fields[4], r.after.stability) ||
      !ReadDouble(fields[5], r.after.difficulty) || !ReadInteger(fields[6], r.after.reps) ||
      !ReadInteger(fields[7], r.after.lapses)) {
    return false;
  }
  // Text that reads as numbers can still be an impossible state: stability must be above 0,
  // difficulty within its limits, and a written review has at least one rep and no more lapses
  // than reps.
  if (!(r.after.stability > 0) || r.after.difficulty < kMinDifficulty || r.after.difficulty > kMaxDifficulty ||
      r.after.reps < 1 || r.after.lapses < 0 || r.after.lapses > r.after.reps) {
    return false;
  }
  r.key = std::move(*key);
  r.time = *time;
  // The last review time has no field of its own, since it equals the time of the line.
  r.after.lastReview = *time;
  r.after.due = *due;
  review = std::move(r);
  return true;
}

// Reads the file's bytes into its reviews.
struct StudyFileReader {
  static void Read(StudyFile& file, std::string_view bytes, size_t bodyStart, std::vector<std::string>& warnings) {
    // Remembered for Append, which must then start with a LF.
    file.startsMidLine_ = !bytes.empty() && bytes.back() != '\n';
    file.reviews_.reserve(bytes.size() / 64);
    file.states_.reserve(4096);
    size_t lineNumber = 1;
    for (size_t at = bodyStart; at < bytes.size();) {
      ++lineNumber;
      const size_t end = bytes.find('\n', at);
      const bool last = end == std::string_view::npos || end + 1 == bytes.size();
      const std::string_view line = bytes.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
      at = end == std::string_view::npos ? bytes.size() : end + 1;
      if (line.empty()) continue;
      Review review;
      if (last && end == std::string_view::npos) {
        // Every answer is written with its line end in one write: a line
        // without one was cut short, even when what is left reads.
        warnings.push_back(file.path_ + " line " + std::to_string(lineNumber) +
                           ": the last review was not written whole and is passed over: " + Shown(line));
      } else if (ParseReviewLine(line, review)) {
        // A later line for the same key overwrites the earlier state. This must come before the
        // move below, which empties review.key.
        file.states_[review.key] = review.after;
        file.reviews_.push_back(std::move(review));
      } else {
        warnings.push_back(file.path_ + " line " + std::to_string(lineNumber) +
                           ": not a review, passed over: " + Shown(line));
      }
    }
  }
};

// The stages are: check the paths, resolve links, create the file if missing, or else check it,
// read it whole, compare the header and parse the reviews. Messages name `path` as it was given,
// while file calls use the resolved `target`. Warnings do not stop the opening; an error leaves
// opening.file null.
StudyFileOpening StudyFile::Open(const std::string& path, const std::string& datasetPath, bool givenExplicitly,
                                 bool makeFolders, StudyFileAccess access) {
  const bool readOnly = access == StudyFileAccess::ReadOnly;
  StudyFileOpening opening;
  // Moves `opening` out, so each use must return at once.
  auto fail = [&](std::string error) {
    opening.error = std::move(error);
    return std::move(opening);
  };
  if (datasetPath.empty() || datasetPath.front() != '/' || datasetPath.find('\n') != std::string::npos) {
    return fail("the dataset's path cannot be kept in a study file: " + Shown(datasetPath));
  }
  if (path.empty()) return fail("no place for the study file: neither XDG_STATE_HOME nor HOME names a folder");
  if (makeFolders && !readOnly) {
    if (std::string error = MakeFolders(FolderOf(path)); !error.empty()) return fail(std::move(error));
  }
  std::string target;
  if (const IoResult r = ResolveOwnLinks(path, target); !r.ok()) {
    if (r.osError == EACCES) return fail(path + ": a symbolic link owned by another user; it is not followed");
    return fail(SystemError(path, "cannot open", r.osError));
  }

  struct stat st {};
  int fd = -1;
  const std::string header = HeaderLine(datasetPath);
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno != ENOENT || readOnly) return fail(SystemError(path, "cannot open", errno));
    // O_EXCL makes this fail if something took the name since lstat, instead of opening it.
    // O_APPEND sends each later write to the end of the file.
    fd = ::open(target.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return fail(SystemError(path, "cannot create", errno));
    // fchmod sets the exact mode whatever the umask is. If any step fails the new file is removed,
    // so no half-written header is left for the next start.
    if (::fchmod(fd, 0600) != 0 || WriteAll(fd, header) != 0 || ::fsync(fd) != 0) {
      const int err = errno;
      ::close(fd);
      ::unlink(target.c_str());
      return fail(SystemError(path, "cannot write", err));
    }
    SyncFolder(FolderOf(target));
    opening.file.reset(new StudyFile(path, fd));
    return opening;
  }
  if (!S_ISREG(st.st_mode)) return fail(path + ": not a regular file");
  // The mode bits are tested as well as access, because access lets root write even to a file with
  // no write bit set.
  if (!readOnly && ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
    return fail(path +
                ": the study file is read-only, so answers could not be kept; make it writable or choose "
                "another with --study-file");
  }
  if (static_cast<uint64_t>(st.st_size) > kStudyFileLimit) {
    return fail(path + ": the study file is larger than " + std::to_string(kStudyFileLimit / kMegabyte) + " MB (" +
                std::to_string(st.st_size) + " bytes)");
  }
  fd = ::open(target.c_str(), (readOnly ? O_RDONLY : O_RDWR | O_APPEND) | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // O_NOFOLLOW gives ELOOP when the last part of the path is a symbolic link.
    if (errno == ELOOP) return fail(path + ": a symbolic link owned by another user; it is not followed");
    return fail(SystemError(path, "cannot open", errno));
  }
  // From here the StudyFile owns the descriptor, so the early returns below close it.
  std::unique_ptr<StudyFile> file(new StudyFile(path, fd));
  // Asked again of the open descriptor, since the name may have come to mean another file after
  // lstat.
  if (::fstat(fd, &st) != 0) return fail(SystemError(path, "cannot read", errno));
  if (!S_ISREG(st.st_mode)) return fail(path + ": not a regular file");
  // Bounded: one byte past the limit tells a file that grew meanwhile.
  std::string bytes;
  const uint64_t wanted = std::min<uint64_t>(static_cast<uint64_t>(st.st_size), kStudyFileLimit) + 1;
  bytes.resize(static_cast<size_t>(wanted));
  size_t got = 0;
  while (got < bytes.size()) {
    // pread may return less than asked, so reading goes on until the buffer is full or the file
    // ends, which covers a file that has shrunk.
    const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(SystemError(path, "cannot read", errno));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  if (got > kStudyFileLimit) {
    return fail(path + ": the study file is larger than " + std::to_string(kStudyFileLimit / kMegabyte) + " MB");
  }

  if (bytes.empty()) {
    // An empty file: a history not begun.
    if (readOnly) {
      opening.file = std::move(file);
      return opening;
    }
    if (WriteAll(fd, header) != 0 || ::fsync(fd) != 0) return fail(SystemError(path, "cannot write", errno));
    opening.file = std::move(file);
    return opening;
  }
  const size_t headerEnd = bytes.find('\n');
  const std::string_view first = std::string_view(bytes).substr(0, headerEnd);
  // For a first line "# zr study 2 /x" this test passes and the next one fails, giving the message
  // about another version.
  if (first.substr(0, kFilePrefix.size()) != kFilePrefix) {
    return fail(path + ": not a zr study file (its first line is \"" + Shown(first) + "\")");
  }
  if (first.substr(0, kHeaderStart.size()) != kHeaderStart) {
    return fail(path + ": a study file of another version of zr (\"" + Shown(first) + "\")");
  }
  const std::string_view named = first.substr(kHeaderStart.size());
  if (named != datasetPath) {
    if (!givenExplicitly) {
      return fail(path + ": the study file holds the history of " + std::string(named) + ", not of " + datasetPath);
    }
    if (readOnly) {
      opening.warnings.push_back(path + ": the study file names " + std::string(named) + ", not " + datasetPath +
                                 "; read as it is");
      StudyFileReader::Read(*file, bytes, headerEnd == std::string::npos ? bytes.size() : headerEnd + 1,
                            opening.warnings);
      opening.file = std::move(file);
      return opening;
    }
    // The dataset has moved: the history now belongs to it under its new
    // name, written whole to a new file renamed over the old one.
    std::string rewritten = header;
    // With no LF after the old header there are no reviews to carry over, and the new file is the
    // header alone.
    if (headerEnd != std::string::npos) rewritten.append(bytes, headerEnd + 1);
    // Made in the same folder as the target, because rename works only within one file system.
    std::string temporary = target + ".XXXXXX";
    const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) return fail(SystemError(target, "cannot create a file beside", errno));
    // mkostemp creates the file with mode 0600, so the old file's permissions are copied over. The
    // flush comes before the rename, so that the name does not come to stand for data not yet on
    // the disk.
    if (::fchmod(out, st.st_mode & 0777) != 0 || WriteAll(out, rewritten) != 0 || ::fsync(out) != 0) {
      const int err = errno;
      ::close(out);
      ::unlink(temporary.c_str());
      return fail(SystemError(temporary, "cannot write", err));
    }
    ::close(out);
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
      const int err = errno;
      ::unlink(temporary.c_str());
      return fail(SystemError(path, "cannot replace", err));
    }
    SyncFolder(FolderOf(target));
    // The old descriptor still refers to the replaced file, and reviews appended through it would
    // be lost with it. Resetting `file` closes it.
    const int reopened = ::open(target.c_str(), O_RDWR | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (reopened < 0) return fail(SystemError(path, "cannot open", errno));
    file.reset(new StudyFile(path, reopened));
    opening.warnings.push_back(path + ": the study file named " + std::string(named) + "; it now names " + datasetPath);
    // `named` is a view into `bytes`, so the warning above must be built before this assignment.
    bytes = std::move(rewritten);
    // The rewritten text starts with the new header, LF included, so the reviews begin at
    // header.size().
    StudyFileReader::Read(*file, bytes, header.size(), opening.warnings);
    opening.file = std::move(file);
    return opening;
  }
  if (headerEnd == std::string::npos) {
    // The header alone, its line end torn off.
    file->startsMidLine_ = true;
    opening.file = std::move(file);
    return opening;
  }
  StudyFileReader::Read(*file, bytes, headerEnd + 1, opening.warnings);
  opening.file = std::move(file);
  return opening;
}

StudyFile::~StudyFile() {
  if (fd_ >= 0) ::close(fd_);
}

CardState StudyFile::StateOf(const std::string& key) const {
  const auto found = states_.find(key);
  return found == states_.end() ? CardState{} : found->second;
}

// On a file opened ReadOnly the write fails and the reviews and states in memory stay as they
// were.
std::string StudyFile::Append(const Review& review) {
  // After a torn line, the leading LF keeps the new review from being joined to the leftover text.
  std::string line = startsMidLine_ ? "\n" : "";
  line += ReviewLine(review);
  const ssize_t put = ::write(fd_, line.data(), line.size());
  if (put != static_cast<ssize_t>(line.size())) {
    // A short write sets no errno, so it is reported as a full disk.
    const int err = put < 0 ? errno : ENOSPC;
    // Part of the line is now in the file, so the next Append must start on a new line. If only
    // the LF got in, the extra one makes an empty line, which the reader skips.
    if (put > 0) startsMidLine_ = true;
    return SystemError(path_, "cannot write the answer", err);
  }
  // The line is in the file now, whether or not the disk has it yet.
  startsMidLine_ = false;
  states_[review.key] = review.after;
  reviews_.push_back(review);
  if (::fsync(fd_) != 0) return SystemError(path_, "cannot write the answer to the disk", errno);
  return {};
}

StudyFileOpening OpenStudyHistory(const std::string& datasetPath, const std::string& studyFile,
                                  std::string_view stateHome, std::string_view home) {
  const std::string dataset = AbsoluteDatasetPath(datasetPath);
  if (dataset.empty()) {
    StudyFileOpening opening;
    opening.error = datasetPath + ": cannot tell the dataset's absolute path";
    return opening;
  }
  // A file named by the user may be given to another dataset, but its folder is not made; the
  // default place is the reverse, refusing another dataset's history and making its folders.
  if (!studyFile.empty()) return StudyFile::Open(studyFile, dataset, true, false);
  return StudyFile::Open(DefaultStudyFilePath(dataset, stateHome, home), dataset, false, true);
}

}  // namespace zr::study
