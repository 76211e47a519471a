// A person's study history of one dataset: a text file of reviews, one line
// each, appended and flushed to the disk as each answer is given.
//
// The file is UTF-8 text with LF line ends. Its first line is
// "# zr study 1 ABSOLUTE-PATH-OF-THE-DATASET", then one line per review with
// tab-separated fields TIME KEY GRADE DUE STABILITY DIFFICULTY REPS LAPSES:
// TIME in UTC as 2027-01-05T09:30:00Z, KEY the card's key, GRADE 1 to 4, DUE
// the day the card is next due as YYYY-MM-DD, STABILITY and DIFFICULTY with
// 17 significant digits (read back exactly), REPS and LAPSES counts. A
// card's state is that of its last line.
//
// By default the file is $XDG_STATE_HOME/zr/NAME-HASH.study (XDG_STATE_HOME
// unset, empty or relative: ~/.local/state), NAME the dataset's file name
// without ".zr1" and HASH the FNV-1a 32-bit hash of the dataset's absolute
// path in 8 lower-case hex digits. Folders are made with mode 0700, the file
// with 0600. Symbolic links are followed only when they are the user's own.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "study/fsrs.h"

namespace zr::study {

inline constexpr uint64_t kStudyFileLimit = 64ull * 1024 * 1024;  // bytes read at most

struct Review {
  int64_t time = 0;  // UTC seconds
  std::string key;   // code page 437 bytes, as the card's key
  Grade grade = Grade::Again;
  CardState after;  // lastReview is `time`
};

// FNV-1a, 32 bits.
uint32_t Fnv1a32(std::string_view bytes);

// The absolute path a study file names its dataset by: `path` taken from
// `currentFolder` when relative, with "." and ".." parts and doubled slashes
// taken out (symbolic links are left as they are: the dataset is known by
// the name the user gives it). The second form takes the process's current
// folder; empty when it cannot be had.
std::string AbsoluteDatasetPath(std::string_view path, std::string_view currentFolder);
std::string AbsoluteDatasetPath(std::string_view path);

// The default study file of a dataset. `datasetPath` is absolute;
// `stateHome` and `home` are the values of XDG_STATE_HOME and HOME (empty
// when unset). Empty when neither gives an absolute folder.
std::string DefaultStudyFilePath(std::string_view datasetPath, std::string_view stateHome, std::string_view home);

// One review as its line in the file (with the LF), and back. A line that
// does not read is refused (false).
std::string ReviewLine(const Review& review);
bool ParseReviewLine(std::string_view line, Review& review);
// The first line of a file for a dataset (with the LF).
std::string HeaderLine(std::string_view datasetPath);

class StudyFile;

// What a history is opened for: to take answers, or only to be read (for
// its figures), when it is never changed and need not be writable.
enum class StudyFileAccess { Answers, ReadOnly };

struct StudyFileOpening {
  std::unique_ptr<StudyFile> file;    // null when it could not be opened
  std::string error;                  // why not, naming the file
  std::vector<std::string> warnings;  // what was passed over (a torn last line)
};

class StudyFile {
 public:
  // Opens the history of the dataset at `datasetPath` (absolute) in the
  // file `path`, creating it (and its folders when `makeFolders`) when
  // missing, and reads it whole. A file whose first line names another
  // dataset is refused, unless `givenExplicitly`: then its first line is
  // rewritten to name this dataset (a new file renamed over it). Opened
  // ReadOnly, nothing is made or written: a missing file is an error, and
  // one given explicitly that names another dataset is read as it is.
  static StudyFileOpening Open(const std::string& path, const std::string& datasetPath, bool givenExplicitly,
                               bool makeFolders = true, StudyFileAccess access = StudyFileAccess::Answers);

  ~StudyFile();
  StudyFile(const StudyFile&) = delete;
  StudyFile& operator=(const StudyFile&) = delete;

  const std::string& Path() const { return path_; }
  // Every review read or appended, in the file's order.
  const std::vector<Review>& Reviews() const { return reviews_; }
  // Each card's latest state, by key.
  const std::unordered_map<std::string, CardState>& States() const { return states_; }
  // The state of a card: its last review, or a new card.
  CardState StateOf(const std::string& key) const;

  // Appends a review with one write and flushes it to the disk. Empty, or
  // what failed (the review is then not kept).
  std::string Append(const Review& review);

 private:
  StudyFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_ = -1;
  bool startsMidLine_ = false;  // the file does not end with a LF
  std::vector<Review> reviews_;
  std::unordered_map<std::string, CardState> states_;
  friend struct StudyFileReader;
};

// The study history of the dataset `datasetPath` (as the user named it):
// the file `studyFile` when one is given (--study-file; its folder must
// exist), or else the default place from `stateHome` and `home` (the values
// of XDG_STATE_HOME and HOME, empty when unset), whose folders are made.
StudyFileOpening OpenStudyHistory(const std::string& datasetPath, const std::string& studyFile,
                                  std::string_view stateHome, std::string_view home);

}  // namespace zr::study
