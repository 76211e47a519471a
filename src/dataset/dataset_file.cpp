/*
 * Turns a dataset into the text of its file and back, and wraps both in file access. Saving runs
 * from WriteDataset through DatasetBytes, which fills one FileWriter buffer; loading runs from
 * ReadDataset through ParseDataset, where a DatasetParser drives a FileReader over the bytes.
 * Fields are found by position alone: markers and record numbers are skipped unread, so writer and
 * parser must keep the same order of lines. A bad number travels as an offset, which ReadDataset
 * turns into a line and text for the error it raises.
 */
#include "dataset/dataset_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>

#include "dataset/io_error.h"

namespace zr {
namespace {

constexpr char kCtrlZ = 26;
constexpr std::string_view kExtension = ".zr1";
constexpr const char* kNamelessRescue = "zr-rescue";

// The length test keeps the start position inside the path. Only the path's characters are
// lowered, so kExtension must stay in lower case; "ROME.ZR1" matches.
bool EndsWithExtension(const std::string& path) {
  if (path.size() < kExtension.size()) return false;
  return std::equal(kExtension.begin(), kExtension.end(), path.end() - static_cast<long>(kExtension.size()),
                    [](char ext, char c) { return std::tolower(static_cast<unsigned char>(c)) == ext; });
}

// A path that names a folder rather than a file has no name to go by.
bool NamesAFile(const std::string& path) { return !path.empty() && path.back() != '/'; }
constexpr std::string_view kLineEnd = "\r\n";

// ---------------------------------------------------------------- writing

// Numbers go straight into the buffer, which is sized for the whole file
// once: no text of a field is built on its own.
class FileWriter {
 public:
  explicit FileWriter(size_t expectedBytes) { bytes_.reserve(expectedBytes); }
  void Line(std::string_view text) {
    bytes_.append(text);
    bytes_.append(kLineEnd);
  }
  void Number(int value) {
    Decimal(value);
    bytes_.append(kLineEnd);
  }
  void Year(int16_t year, DateKind kind) {
    Decimal(year);
    bytes_.push_back(' ');
    Decimal(kind);
    bytes_.append(kLineEnd);
  }
  void RecordNumber(int n) {
    bytes_.push_back('-');
    Number(n);
  }
  std::string Take() { return std::move(bytes_); }

 private:
  void Decimal(int value) {
    // The longest 32-bit value, -2147483648, takes 11 characters, so to_chars cannot run out of
    // room here.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    bytes_.append(digits, static_cast<size_t>(end - digits));
  }
  std::string bytes_;
};

// Room for a file of that many records, their texts at their bounds.
size_t ExpectedBytes(int people, int events) {
  // One record comes to 174 bytes and the tables to 2800, so 600 people and 600 events reserve
  // 211728. A low estimate costs only a reallocation; longer texts are still written whole.
  constexpr size_t kRecordBytes = size_t{8} * 2 + size_t{2} * 7 + kNameLimit + 2 * kDescriptionLimit + size_t{3} * 8;
  constexpr size_t kTablesBytes = 4 * (20 + kCategoryEntries * (kNameLimit + 14));
  return 128 + static_cast<size_t>(people + events) * kRecordBytes + kTablesBytes;
}

// The count lines and the record loops both use this value, so they agree even when the stored
// count is out of range: 700 gives 600 and -5 gives 0.
int16_t WrittenCount(int16_t count) { return std::clamp<int16_t>(count, 0, kMaxRecords); }

template <typename Rec>
void WriteCommonFields(FileWriter& out, int n, const Rec& rec) {
  out.RecordNumber(n);
  out.Line(rec.name);
  out.Year(rec.startYear, rec.startKind);
  out.Year(rec.endYear, rec.endKind);
  out.Line(rec.description1);
  out.Line(rec.description2);
}

void WriteTable(FileWriter& out, std::string_view marker, const CategoryTable& table) {
  out.Line(marker);
  for (int k = 1; k <= kCategoryEntries; ++k) {
    out.RecordNumber(k);
    out.Line(table[k].name);
    out.Number(table[k].color);
  }
}

// ---------------------------------------------------------------- reading

// The reader's three steps over the bytes before the first Ctrl-Z. A line
// ends at CR LF, at a lone LF or at a lone CR.
class FileReader {
 public:
  // Without a Ctrl-Z, find gives npos and the whole input stays. Only a view is held, so the bytes
  // must outlive the reader.
  explicit FileReader(std::string_view bytes) : bytes_(bytes.substr(0, bytes.find(kCtrlZ))) {}

  void SkipLine() {
    while (pos_ < bytes_.size() && !IsLineEnd(bytes_[pos_])) ++pos_;
    if (pos_ >= bytes_.size()) return;
    const bool cr = bytes_[pos_] == '\r';
    ++pos_;
    // CR LF is one line end; taking the CR alone would leave the LF as an extra empty line and
    // shift the fields after it.
    if (cr && pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  }

  // Stops before the line end, so a SkipLine must follow. Characters past the limit are passed
  // over but dropped: a 25-character name keeps 20 and the next field still lines up.
  std::string Text(size_t limit) {
    const size_t start = pos_;
    while (pos_ < bytes_.size() && !IsLineEnd(bytes_[pos_])) ++pos_;
    return std::string(bytes_.substr(start, std::min(pos_ - start, limit)));
  }

  // False when the field is not a decimal integer that fits 16 bits; the
  // offset of its first character is then kept in badOffset.
  bool Number(int16_t& value) {
    while (pos_ < bytes_.size() && Code(bytes_[pos_]) <= 32) ++pos_;
    // Line ends count as blanks in the skip above, so an empty line before a number is passed over
    // and the number is taken from a later line.
    const size_t start = pos_;
    while (pos_ < bytes_.size() && Code(bytes_[pos_]) > 32) ++pos_;
    if (start == pos_) {
      value = 0;  // the end of the file
      return true;
    }
    if (ParseInt16(bytes_.substr(start, pos_ - start), value)) return true;
    // The view was cut only at its end, so this offset also holds in the caller's full bytes.
    badOffset = start;
    return false;
  }

  size_t badOffset = 0;

 private:
  static bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
  static unsigned Code(char c) { return static_cast<unsigned char>(c); }

  static bool ParseInt16(std::string_view field, int16_t& value) {
    bool negative = false;
    if (field.front() == '-' || field.front() == '+') {
      negative = field.front() == '-';
      field.remove_prefix(1);
    }
    if (field.empty()) return false;
    int32_t magnitude = 0;
    for (const char c : field) {
      if (c < '0' || c > '9') return false;
      magnitude = magnitude * 10 + (c - '0');
      // Stopping here keeps the product within 32 bits however many digits follow. 32768 itself
      // passes for the sake of -32768; the check after the loop refuses it without the minus.
      if (magnitude > 32768) return false;
    }
    const int32_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT16_MAX) return false;
    value = static_cast<int16_t>(signedValue);
    return true;
  }

  std::string_view bytes_;
  size_t pos_ = 0;
};

// Runs the reader's steps, stopping at the first bad number.
class DatasetParser {
 public:
  DatasetParser(std::string_view bytes, Dataset& dataset) : in_(bytes), d_(dataset) {}

  ParseResult Run() {
    // An inverted range, so that the first year taken in sets both ends; with no records it stays
    // 9999 to -9999.
    d_.minYear = 9999;
    d_.maxYear = -9999;
    int16_t people = 0;
    int16_t events = 0;
    if (!Number(people)) return Bad();
    in_.SkipLine();
    if (!Number(events)) return Bad();
    in_.SkipLine();
    // Person and Event index without a check, so both counts must be tested before any record is
    // read.
    if (!CountFits(people) || !CountFits(events)) return Refused(people, events);
    d_.personCount = people;
    d_.eventCount = events;

    in_.SkipLine();  // "=== PEOPLE "
    for (int n = 1; n <= people; ++n)
      if (!ReadPerson(d_.Person(n))) return Bad();
    in_.SkipLine();  // "=== EVENTS"
    for (int n = 1; n <= events; ++n)
      if (!ReadEvent(d_.Event(n))) return Bad();
    // The file has groups before nations, the reverse of their order in Dataset; DatasetBytes
    // writes them in this same order.
    for (CategoryTable* table : {&d_.factions, &d_.vocations, &d_.groups, &d_.nations})
      if (!ReadTable(*table)) return Bad();
    return {};
  }

 private:
  static bool CountFits(int16_t count) { return count >= 0 && count <= kMaxRecords; }

  bool Number(int16_t& value) { return in_.Number(value); }

  // Number, then skip the rest of its line.
  bool NumberLine(int16_t& value) {
    if (!Number(value)) return false;
    in_.SkipLine();
    return true;
  }

  bool YearLine(int16_t& year, DateKind& kind) {
    if (!Number(year) || !Number(kind)) return false;
    in_.SkipLine();
    return true;
  }

  template <typename Rec>
  bool ReadCommonFields(Rec& rec) {
    in_.SkipLine();  // the record number line
    rec.name = in_.Text(kNameLimit);
    in_.SkipLine();
    if (!YearLine(rec.startYear, rec.startKind)) return false;
    if (!YearLine(rec.endYear, rec.endKind)) return false;
    WidenYearRange(d_, rec.startYear);
    WidenYearRange(d_, rec.endYear);
    rec.description1 = in_.Text(kDescriptionLimit);
    in_.SkipLine();
    rec.description2 = in_.Text(kDescriptionLimit);
    in_.SkipLine();
    return true;
  }

  bool ReadPerson(PersonRec& person) {
    // Blanked first, so a record cut short by a bad number holds defaults from that field on and
    // nothing of an earlier dataset.
    person = PersonRec{};
    if (!ReadCommonFields(person)) return false;
    if (!NumberLine(person.faction) || !NumberLine(person.vocation)) return false;
    person.selected = true;
    return true;
  }

  bool ReadEvent(EventRec& event) {
    event = EventRec{};
    if (!ReadCommonFields(event)) return false;
    if (!NumberLine(event.group) || !NumberLine(event.nation1) || !NumberLine(event.nation2)) return false;
    event.selected = true;
    return true;
  }

  // Past the end of the bytes a name becomes empty and a colour 0, not the 7 of a new entry.
  // Colours outside 0 to 15 are stored as read.
  bool ReadTable(CategoryTable& table) {
    in_.SkipLine();  // the section marker
    for (int k = 1; k <= kCategoryEntries; ++k) {
      CategoryEntry& entry = table[k];
      in_.SkipLine();  // the entry number line
      entry.name = in_.Text(kNameLimit);
      in_.SkipLine();
      if (!NumberLine(entry.color)) return false;
      entry.selected = true;
    }
    return true;
  }

  ParseResult Bad() const {
    ParseResult result;
    result.status = ParseResult::Status::BadNumber;
    result.offset = in_.badOffset;
    return result;
  }

  ParseResult Refused(int16_t people, int16_t events) {
    d_.personCount = 0;
    d_.eventCount = 0;
    ParseResult result;
    result.status = ParseResult::Status::CountRefused;
    // When both counts are bad the people's is reported: 700 and 900 give badCount 700, while 5
    // and 601 give 601 with badPeople false.
    result.badPeople = !CountFits(people);
    result.badCount = result.badPeople ? people : events;
    return result;
  }

  FileReader in_;
  Dataset& d_;
};

}  // namespace

std::string DatasetBytes(const Dataset& dataset) {
  const int16_t people = WrittenCount(dataset.personCount);
  const int16_t events = WrittenCount(dataset.eventCount);
  FileWriter out(ExpectedBytes(people, events));
  out.Line(std::to_string(people) + " -- Number of people in file");
  out.Line(std::to_string(events) + " -- Number of events in file");
  out.Line("=== PEOPLE ");
  for (int n = 1; n <= people; ++n) {
    const PersonRec& person = dataset.Person(n);
    WriteCommonFields(out, n, person);
    out.Number(person.faction);
    out.Number(person.vocation);
  }
  out.Line("=== EVENTS");
  for (int n = 1; n <= events; ++n) {
    const EventRec& event = dataset.Event(n);
    WriteCommonFields(out, n, event);
    out.Number(event.group);
    out.Number(event.nation1);
    out.Number(event.nation2);
  }
  WriteTable(out, "=== FACTIONS", dataset.factions);
  WriteTable(out, "=== OCCUPATIONS", dataset.vocations);
  WriteTable(out, "=== GROUPS", dataset.groups);
  WriteTable(out, "=== NATIONS", dataset.nations);
  return out.Take();
}

ParseResult ParseDataset(std::string_view bytes, Dataset& dataset) { return DatasetParser(bytes, dataset).Run(); }

namespace {

// The line (from 1) of the byte at `offset`, its line ends counted as the
// reader counts them: CR LF, a lone LF, a lone CR.
int LineAt(std::string_view bytes, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset && i < bytes.size(); ++i) {
    const bool crBeforeLf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
    if ((bytes[i] == '\r' && !crBeforeLf) || bytes[i] == '\n') ++line;
  }
  return line;
}

// Where the bad number at `offset` stands and what it reads.
ErrorDetail BadNumberDetail(const std::string& path, std::string_view bytes, size_t offset) {
  ErrorDetail detail;
  detail.path = path;
  detail.operation = "read";
  detail.line = LineAt(bytes, offset);
  size_t end = offset;
  while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) > 32 && bytes[end] != kCtrlZ) ++end;
  const std::string_view field = bytes.substr(offset, end - offset);
  detail.text = std::string(field.substr(0, kShownTextLimit));
  detail.textCut = field.size() > kShownTextLimit;
  return detail;
}

}  // namespace

// The file is read whole before parsing starts, so a failed, oversized or interrupted read leaves
// the dataset untouched. A bad number is raised only after the records before it were stored,
// leaving the dataset partly overwritten.
ParseResult ReadDataset(FileSystem& files, const std::string& path, Dataset& dataset) {
  std::string bytes;
  const ReadResult read = files.ReadFile(path, bytes, kMaxDatasetBytes);
  ParseResult result;
  switch (read.status) {
    case ReadResult::Status::Read: break;
    case ReadResult::Status::Failed: {
      ErrorDetail detail = FailedOperation(path, read.io.operation, read.io.osError);
      // "Permission denied" would not say that a link was refused, nor whose.
      if (read.io.linkOwner >= 0)
        detail.reason = "cannot open " + path + ": a symbolic link on its path is owned by another user (uid " +
                        std::to_string(read.io.linkOwner) + "); not followed";
      throw RuntimeError(read.io.error, ErrorSite::Reader, detail);
    }
    case ReadResult::Status::TooLarge:
      result.status = ParseResult::Status::TooLarge;
      result.fileSize = read.size;
      return result;
    case ReadResult::Status::Interrupted: result.status = ParseResult::Status::Interrupted; return result;
  }
  result = ParseDataset(bytes, dataset);
  if (result.status == ParseResult::Status::BadNumber)
    throw RuntimeError(kInvalidNumericFormat, ErrorSite::Reader, BadNumberDetail(path, bytes, result.offset));
  result.stamp = read.stamp;
  return result;
}

IoResult WriteDataset(FileSystem& files, const std::string& path, Dataset& dataset) {
  IoResult result = files.WriteFileSafely(path, DatasetBytes(dataset));
  // A failed write leaves dirty as it was, so the changes still count as unsaved.
  if (result.ok()) dataset.dirty = false;
  if (!result.keptCopy.empty()) {
    for (int n = 1; n <= kRescueNameChoices; ++n) {
      const std::string name = RescueFileName(path, n);
      // The move must not replace a file, so that an earlier rescue copy survives; a taken name
      // leads on to the next number. The result still reports the write's own outcome.
      const IoResult moved = files.MoveWithoutReplacing(result.keptCopy, name);
      if (moved.ok()) {
        result.keptCopy = name;
        break;
      }
      if (moved.osError != EEXIST) break;  // it keeps its temporary name
    }
  }
  return result;
}

// The extension is matched in either case but written in lower case: "Rome.ZR1" with n 2 gives
// "Rome.save2.zr1". With n 1, "notes.txt" gives "notes.txt.save.zr1" and "data/" gives
// "zr-rescue.zr1".
std::string RescueFileName(const std::string& datasetFile, int n) {
  const std::string number = n > 1 ? std::to_string(n) : std::string();
  if (!NamesAFile(datasetFile)) return kNamelessRescue + number + std::string(kExtension);
  const std::string stem =
      EndsWithExtension(datasetFile) ? datasetFile.substr(0, datasetFile.size() - kExtension.size()) : datasetFile;
  return stem + ".save" + number + std::string(kExtension);
}

}  // namespace zr
