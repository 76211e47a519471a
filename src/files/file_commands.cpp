#include "files/file_commands.h"

#include <algorithm>
#include <string>

#include "app/command_codes.h"
#include "app/log.h"
#include "app/menu_ops.h"
#include "app/message.h"
#include "app/pop_up.h"
#include "dataset/dataset_file.h"
#include "timeline/timeline_viewer.h"
#include "toolkit/file_pick_list.h"
#include "toolkit/line_editor.h"
#include "toolkit/path_names.h"
#include "toolkit/ui.h"
#include "toolkit/window.h"

namespace zr {
namespace {

constexpr const char* kExtension = "zr1";
// The widest text the message window shows whole.
constexpr size_t kMessageRoom = 70;
constexpr size_t kNewNameLimit = 12;

int16_t Seconds(const AppContext& ctx, int units) {
  return static_cast<int16_t>(ctx.shell.messageSeconds * units);
}

// A file's name for a message with `room` characters for it: the whole path
// when it fits, else its end behind "...".
std::string NameForMessage(const std::string& path, size_t room) {
  if (path.size() <= room) return path;
  if (room <= 3) return path.substr(path.size() - room);
  return "..." + path.substr(path.size() - (room - 3));
}

std::string MessageWithName(std::string_view before, const std::string& path, std::string_view after = {}) {
  const size_t fixed = before.size() + after.size();
  const size_t room = fixed < kMessageRoom ? kMessageRoom - fixed : 8;
  return std::string(before) + NameForMessage(path, room) + std::string(after);
}

// The file name prompt: one line in a framed window, 8 characters. Returns
// the typed name with its extension forced, or an empty name after Esc or
// when nothing usable was typed (no name before the extension beeps).
std::string PromptFileName(AppContext& ctx) {
  tk::Window window(ctx.ui, PopUpSetup(ctx, tk::Rect{25, 16, 65, 16}, tk::PromptColors));

  tk::LineEditorSetup editor;
  editor.at = {25, 16};
  editor.label = "File name (up to 8 char): ";
  editor.fieldWidth = 8;
  editor.maxLength = 8;
  editor.labelAttr = ctx.ui.Attr(tk::PromptColors.text);
  editor.fieldAttr = ctx.ui.Attr(tk::PromptColors.field);
  const std::string typed = tk::RunLineEditor(ctx.ui, editor).value_or("");
  if (typed.empty()) return {};
  if (tk::BareName(typed).empty()) {
    ctx.ui.Beep();
    return {};
  }
  return tk::ForceExtension(typed, kExtension);
}

// Releases the records' texts; the counts, tables and menu stay as they are.
void DiscardRecords(Dataset& dataset) {
  for (int n = 1; n <= std::clamp<int>(dataset.personCount, 0, kMaxRecords); ++n) dataset.Person(n) = PersonRec{};
  for (int n = 1; n <= std::clamp<int>(dataset.eventCount, 0, kMaxRecords); ++n) dataset.Event(n) = EventRec{};
}

void DiscardDataset(Dataset& dataset) {
  if (!dataset.loaded) return;
  DiscardRecords(dataset);
  dataset.loaded = false;
  dataset.dirty = false;
}

// Why a file was not read, after its name: its counts do not fit the
// tables, or it is larger than any dataset.
std::string RefusalReason(const ParseResult& result) {
  if (result.status == ParseResult::Status::CountRefused)
    return " has " + std::to_string(result.badCount) + (result.badPeople ? " people" : " events") + " (0 to 600)";
  const std::string limit = std::to_string(kMaxDatasetBytes / kMegabyte) + " MB";
  if (result.fileSize == 0) return " is more than " + limit + " (at most " + limit + ")";
  const uint64_t megabytes = (result.fileSize + kMegabyte - 1) / kMegabyte;
  return " is " + std::to_string(megabytes) + " MB (at most " + limit + ")";
}

// A file that is refused loads nothing: the program is left as at start-up,
// without a dataset.
void RefuseFile(AppContext& ctx, const std::string& path, const ParseResult& result) {
  Dataset& d = ctx.dataset;
  d.personCount = 0;
  d.eventCount = 0;
  d.loaded = false;
  d.dirty = false;
  d.fileName.clear();
  d.onDisk = {};
  DisableDatasetItems(ctx);
  RedrawMenu(ctx);
  ShowMessage(ctx, MessageWithName("Not opened: ", path, RefusalReason(result)), Seconds(ctx, 2));
}

void LoadFile(AppContext& ctx, const std::string& path, bool showTimeline) {
  Dataset& d = ctx.dataset;
  DiscardDataset(d);
  d.fileName = path;
  ShowMessage(ctx, MessageWithName("Reading file: ", path), Seconds(ctx, 1));
  const ParseResult result = ReadDataset(ctx.files, path, d);
  // Asked to end while the file was being read: nothing unsaved is left
  // (the old dataset was dropped above), so the program ends as on a hangup.
  if (result.status == ParseResult::Status::Interrupted) throw tk::HangupRequested();
  if (!result.ok()) {
    RefuseFile(ctx, path, result);
    return;
  }
  d.onDisk = result.stamp;
  d.loaded = true;
  d.dirty = false;
  d.currentPerson = 1;
  d.currentEvent = 1;
  d.currentFaction = 1;
  d.currentGroup = 1;
  if (showTimeline) ShowTimeline(ctx);
  EnableItemsAfterOpen(ctx);
  // New and the deletion of the last record switch Edit and Delete off; the
  // records just read can be edited and deleted.
  for (const int16_t item : {code::PersonEdit, code::PersonDelete, code::EventEdit, code::EventDelete})
    EnableItem(ctx, item);
  MatchAddItemsToCounts(ctx);
  RedrawMenu(ctx);
}

// Before a file is written over: a read-only one is refused, and one that
// another program changed since Open or the last save is replaced only when
// the user says so. True when the write may go ahead.
bool MayReplace(AppContext& ctx, const std::string& target) {
  const FileStatus now = ctx.files.Status(target);
  if (!now.stamp.exists) return true;
  if (now.readOnly) {
    ShowMessage(ctx, MessageWithName("Not saved: ", target, " is read-only"), Seconds(ctx, 2));
    return false;
  }
  const Dataset& d = ctx.dataset;
  const bool known = target == d.fileName && d.onDisk.exists;
  if (!known || now.stamp.SameAs(d.onDisk)) return true;
  if (AskYesNo(ctx, "File changed on disk. Replace it? (Y/N)")) return true;
  ShowMessage(ctx, MessageWithName("Not saved: ", target, " changed on disk"), Seconds(ctx, 2));
  return false;
}

// Pick-list mouse input for the length of Open; the cursor is hidden after.
struct PickListMouse {
  explicit PickListMouse(AppContext& c) : ctx(c) { EnableMouse(ctx, tk::MouseContext::PickLists); }
  ~PickListMouse() { HideMouse(ctx); }
  PickListMouse(const PickListMouse&) = delete;
  PickListMouse& operator=(const PickListMouse&) = delete;
  AppContext& ctx;
};

}  // namespace

void OpenDataset(AppContext& ctx) {
  PickListMouse mouse(ctx);
  Dataset& d = ctx.dataset;
  if (!MayDropChanges(ctx, "File changed. Proceed with to open another? (Y/N)")) return;
  tk::FilePickListSetup setup;
  setup.extension = kExtension;
  const std::string picked = tk::RunFilePickList(ctx.ui, setup);
  if (picked.empty()) {
    d.fileName.clear();  // the old dataset, if any, stays as it was
    d.onDisk = {};
    ctx.log.LogAfterLoading(tk::BareName(d.fileName));
    return;
  }
  OpenDatasetFile(ctx, tk::ForceExtension(picked, kExtension));
}

void OpenDatasetFile(AppContext& ctx, const std::string& path, bool showTimeline) {
  LoadFile(ctx, path, showTimeline);
  ctx.log.LogAfterLoading(tk::BareName(ctx.dataset.fileName));
  HideMouse(ctx);
}

// New asks before it throws away unsaved changes, as Open and Quit do.
void NewDataset(AppContext& ctx) {
  if (!MayDropChanges(ctx, "File changed. Proceed with a new dataset? (Y/N)")) return;
  const std::string typed = PromptFileName(ctx);
  if (typed.empty()) return;
  Dataset& d = ctx.dataset;
  d.fileName = tk::ForceExtension(Bounded(tk::BareName(typed), kNewNameLimit), kExtension);
  d.onDisk = {};
  DiscardRecords(d);
  d.personCount = 0;
  d.eventCount = 0;
  // No record is left to be current; the old numbers would point past the counts.
  d.currentPerson = 0;
  d.currentEvent = 0;
  for (CategoryTable* table : {&d.factions, &d.vocations, &d.groups, &d.nations})
    for (CategoryEntry& entry : table->entries) {
      entry.name.clear();
      entry.color = 7;
    }
  d.loaded = true;
  d.dirty = true;
  EnableItemsAfterNew(ctx);
  // No event yet to link a person to, and no person to edit or delete.
  for (const int16_t item : {code::People, code::PersonEdit, code::PersonDelete}) DisableItem(ctx, item);
  MatchAddItemsToCounts(ctx);
  RedrawMenu(ctx);
}

void StoreDataset(AppContext& ctx, StoreAs as) {
  Dataset& d = ctx.dataset;
  // Save without a name works as WriteAs: there is nothing to replace.
  const bool askName = as == StoreAs::NewName || d.fileName.empty();
  if (!askName) {
    if (!AskYesNo(ctx, "Replace existing file? (Y/N) ")) return;
  }
  std::string target = d.fileName;
  if (askName) {
    const std::string typed = PromptFileName(ctx);
    if (!typed.empty()) target = tk::TypedPath(typed);
  }
  if (target.empty()) {
    ShowMessage(ctx, "No file name: nothing written", Seconds(ctx, 1));
    return;
  }
  if (!MayReplace(ctx, target)) return;
  const IoResult written = WriteDataset(ctx.files, target, d);
  if (!written.ok()) {
    const std::string error = " (error " + std::to_string(written.error) + ", " + written.what + ")";
    ShowMessage(ctx, MessageWithName("Not saved: ", target, error.size() < 50 ? error : error.substr(0, 49) + ")"),
                Seconds(ctx, 2));
    if (!written.keptCopy.empty()) {
      // The file was left half rewritten by this very save.
      if (target == d.fileName && written.stamp.exists) d.onDisk = written.stamp;
      ShowMessage(ctx, MessageWithName("All changes kept in ", written.keptCopy), Seconds(ctx, 2));
    }
    return;
  }
  d.fileName = target;
  d.onDisk = written.stamp;
  ShowMessage(ctx, MessageWithName("Writing file: ", target), Seconds(ctx, 1));
}

}  // namespace zr
