/*
 * Lets the user walk through folders in a pick list and choose one file. RunFilePickList makes a
 * FilePicker whose Run loads the current folder with ListFolder, shows it and acts on the entry
 * taken: a file ends the loop with its path, a folder or ".." goes to Enter, which loads that
 * folder and says where the next list starts. folder_ and entries_ change together and only after
 * a successful read, while current_ stays the folder that titles and result are made relative to.
 */
#include "toolkit/file_pick_list.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <system_error>

namespace tk {
namespace fs = std::filesystem;
namespace {

// The length test keeps the subtraction for dot from wrapping below 0. For "ab.zr1" and "zr1", dot
// is 6 - 3 - 1 = 2, and the three characters after it are compared ignoring case.
bool EndsWithExtension(const std::string& name, const std::string& extension) {
  if (name.size() < extension.size() + 1) return false;
  const size_t dot = name.size() - extension.size() - 1;
  if (name[dot] != '.') return false;
  for (size_t i = 0; i < extension.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[dot + 1 + i])) !=
        std::tolower(static_cast<unsigned char>(extension[i])))
      return false;
  return true;
}

// Names sorted ignoring case; names equal but for case by their bytes.
bool NameBefore(const std::string& a, const std::string& b) {
  const auto lower = [](unsigned char c) { return std::tolower(c); };
  const bool less = std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [&](char x, char y) { return lower(static_cast<unsigned char>(x)) < lower(static_cast<unsigned char>(y)); });
  const bool greater = std::lexicographical_compare(
      b.begin(), b.end(), a.begin(), a.end(),
      [&](char x, char y) { return lower(static_cast<unsigned char>(x)) < lower(static_cast<unsigned char>(y)); });
  return less || (!greater && a < b);
}

std::string Shown(const FolderEntry& entry) {
  return entry.kind == FolderEntry::Kind::File ? entry.name : entry.name + "/";
}

// The title: the folder's path as the caller would see it, then the mask,
// keeping its end when it is too long for the border.
std::string TitleFor(const fs::path& folder, const fs::path& current, const std::string& extension,
                     int width) {
  std::string where = PathForCaller(folder, current);
  if (where == ".") where.clear();
  if (!where.empty() && where.back() != '/') where += '/';
  std::string title = where + "*." + extension;
  // Between the two corners, less the blank on each side of the title.
  const size_t room = static_cast<size_t>(std::max(width - 4, 5));
  // With width 24, room is 20: a title of 30 characters becomes ".." and its last 18, and the two
  // blanks added below bring it to 22, the width less the corners.
  if (title.size() > room) title = ".." + title.substr(title.size() - (room - 2));
  return " " + title + " ";
}

class FilePicker {
 public:
  FilePicker(Ui& ui, const FilePickListSetup& setup) : ui_(ui), setup_(setup) {}

  std::string Run() {
    std::error_code ec;
    current_ = fs::current_path(ec);
    if (ec || !Load(current_) || !OffersAnything()) {
      ui_.Beep();
      return {};
    }
    int initial = 1;
    for (;;) {
      const std::optional<int> chosen = Show(initial);
      if (!chosen) return {};
      // A copy, because Enter reloads entries_ and would leave a reference dangling.
      const FolderEntry entry = entries_[static_cast<size_t>(*chosen - 1)];
      if (entry.kind == FolderEntry::Kind::File) return PathForCaller(folder_ / entry.name, current_);
      initial = Enter(entry);
    }
  }

 private:
  bool Load(const fs::path& folder) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, setup_.extension, entries)) return false;
    folder_ = folder;
    entries_ = std::move(entries);
    return true;
  }

  // Asked only of the starting folder; one entered later may show nothing but "..".
  bool OffersAnything() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const FolderEntry& e) { return e.kind != FolderEntry::Kind::Parent; });
  }

  // Moves into a folder (or up); the cursor starts on the folder just left
  // when going up. A folder that cannot be read beeps and keeps the list.
  int Enter(const FolderEntry& entry) {
    const bool up = entry.kind == FolderEntry::Kind::Parent;
    // Noted before Load replaces folder_.
    const std::string left = folder_.filename().string();
    std::error_code ec;
    // canonical resolves symbolic links, so after entering a link folder_ holds the real path, and
    // going up leads to the folder that contains the target.
    fs::path target = up ? folder_.parent_path() : fs::canonical(folder_ / entry.name, ec);
    if (ec || !Load(target)) {
      ui_.Beep();
      return Position(entry);
    }
    if (!up) return 1;
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].kind == FolderEntry::Kind::Folder && entries_[i].name == left) return static_cast<int>(i + 1);
    // The folder just left may be missing from the list, as when its name begins with ".".
    return 1;
  }

  int Position(const FolderEntry& entry) const {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].kind == entry.kind && entries_[i].name == entry.name) return static_cast<int>(i + 1);
    return 1;
  }

  // Items are built in the order of entries_, so the 1-based position returned leads straight back
  // to an entry. The search text leaves out the slash that Shown adds.
  std::optional<int> Show(int initial) {
    std::vector<PickItem> items;
    for (const FolderEntry& entry : entries_) items.push_back({Shown(entry), entry.name});
    PickListSetup list;
    list.interior = setup_.interior;
    list.colors = setup_.colors;
    list.frame = setup_.frame;
    list.shadow = Shadow::None;
    list.title = TitleFor(folder_, current_, setup_.extension, setup_.interior.Width() + 2);
    list.scrollBar = static_cast<int>(items.size()) > setup_.interior.Height();
    list.initialItem = initial;
    list.showInitial = false;
    list.mouseContext = MouseContext::PickLists;
    PickList picker(ui_, list, std::move(items));
    const PickOutcome outcome = picker.Run();
    if (!outcome.accepted || outcome.chosen < 1) return std::nullopt;
    return outcome.chosen;
  }

  Ui& ui_;
  const FilePickListSetup& setup_;
  fs::path current_;
  fs::path folder_;
  std::vector<FolderEntry> entries_;
};

}  // namespace

bool ListFolder(const fs::path& folder, const std::string& extension, std::vector<FolderEntry>& entries) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return false;
  std::vector<std::string> files;
  std::vector<std::string> folders;
  for (const fs::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code typeError;
    if (entry.is_directory(typeError)) {
      folders.push_back(name);
    } else if (entry.is_regular_file(typeError) && EndsWithExtension(name, extension)) {
      files.push_back(name);
    }
  }
  std::sort(files.begin(), files.end(), NameBefore);
  std::sort(folders.begin(), folders.end(), NameBefore);
  // entries is touched only from here on, so a folder that cannot be opened leaves the caller's
  // list as it was.
  entries.clear();
  for (auto& name : files) entries.push_back({FolderEntry::Kind::File, std::move(name)});
  // The root has no relative path and so gets no "..".
  if (folder.has_relative_path()) entries.push_back({FolderEntry::Kind::Parent, ".."});
  for (auto& name : folders) entries.push_back({FolderEntry::Kind::Folder, std::move(name)});
  return true;
}

// Works on the path texts alone, without touching the disk. From /a, /a/b/c.zr1 becomes b/c.zr1,
// while /x/c.zr1 would be ../x/c.zr1 and is given whole.
std::string PathForCaller(const fs::path& file, const fs::path& current) {
  const fs::path relative = file.lexically_relative(current);
  if (!relative.empty() && *relative.begin() != "..") return relative.string();
  return file.string();
}

std::string RunFilePickList(Ui& ui, const FilePickListSetup& setup) { return FilePicker(ui, setup).Run(); }

}  // namespace tk
