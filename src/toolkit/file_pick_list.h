// The file pick list: the files of a folder that carry one extension (in any
// case), its sub-folders and ".." to move between folders, each group sorted
// by name. Keys and mouse are those of the pick list: Up, Down, PgUp, PgDn,
// Home, End, first-character search, Enter to choose (a folder is entered),
// Esc or a right click to leave.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/pick_list.h"

namespace tk {

struct FilePickListSetup {
  Rect interior{25, 8, 55, 20};
  const ColorSet* colors = &PromptColors;
  Frame frame = Frame::Single;
  std::string extension = "zr1";  // without its dot
};

struct FolderEntry {
  enum class Kind { File, Parent, Folder };
  Kind kind;
  std::string name;  // as on disk; ".." for the parent
};

// The entries a folder offers: matching files first, then "..", then the
// sub-folders; names beginning with "." are left out. False when the folder
// cannot be read.
bool ListFolder(const std::filesystem::path& folder, const std::string& extension,
                std::vector<FolderEntry>& entries);

// How a chosen file is given back: relative to `current` when it lies
// under it, else the whole path from the root.
std::string PathForCaller(const std::filesystem::path& file, const std::filesystem::path& current);

// Shows the list starting in the current folder and returns the chosen file's
// path, or an empty name when the user leaves it. When the current folder
// offers no file and no sub-folder, or cannot be read, it beeps and returns
// an empty name at once.
std::string RunFilePickList(Ui& ui, const FilePickListSetup& setup = {});

}  // namespace tk
