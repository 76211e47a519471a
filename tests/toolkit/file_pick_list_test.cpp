/*
 * Runs the file pick list against a scripted terminal and checks the name it returns, the screens
 * it drew and its beeps. A test fills a temporary folder, queues keys or clicks, then calls Run,
 * which plays them, so the input has to be queued first. WaitScreens holds a picture for each wait
 * for input: index 0 is what stood there before the first key, index n what the first n inputs led
 * to. Paths are relative to the current folder, so the fixture must exist before the picker runs.
 */
#include "toolkit/file_pick_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "toolkit/scripted_terminal.h"

namespace {

namespace fs = std::filesystem;
using namespace tk::key;
using Kind = tk::FolderEntry::Kind;

// A folder with datasets in several cases, other files, hidden entries and
// two sub-folders.
struct Folder {
  // The constructor body relies on this member having made itself the current folder:
  // create_directory("sub") is relative, while Write goes through dir.
  zrtest::TempDir dir;
  Folder() {
    for (const char* name : {"b.zr1", "A.ZR1", "c.Zr1", "notes.txt", ".hidden.zr1", "zr1", "x.zr1.bak"})
      dir.Write(name, "0\r\n");
    fs::create_directory("sub");
    fs::create_directory("empty");
    fs::create_directory(".git");
    // A directory whose name fits the mask, to show that it is listed among the folders and not
    // among the files.
    fs::create_directory("folder.zr1");
    dir.Write("sub/inner.zr1", "0\r\n");
  }
};

struct Picker {
  // Declared before ui, since members are initialised in declaration order and ui is built from
  // term.
  tk::ScriptedTerminal term;
  tk::Ui ui{term, term};
  explicit Picker(bool mouse = true) {
    if (mouse) ui.EnableMouseFor(tk::MouseContext::PickLists);
  }
  std::string Run() { return tk::RunFilePickList(ui); }
};

std::vector<std::pair<Kind, std::string>> Listed(const fs::path& folder) {
  std::vector<tk::FolderEntry> entries;
  EXPECT_TRUE(tk::ListFolder(folder, "zr1", entries));
  std::vector<std::pair<Kind, std::string>> out;
  for (const auto& e : entries) out.emplace_back(e.kind, e.name);
  return out;
}

TEST(FilePickList, ListsMatchingFilesThenParentThenFoldersSorted) {
  Folder f;
  const std::vector<std::pair<Kind, std::string>> expected = {
      {Kind::File, "A.ZR1"},        {Kind::File, "b.zr1"},      {Kind::File, "c.Zr1"}, {Kind::Parent, ".."},
      {Kind::Folder, "empty"},      {Kind::Folder, "folder.zr1"}, {Kind::Folder, "sub"}};
  EXPECT_EQ(Listed(fs::current_path()), expected);
  // The root has no way up, so no parent entry may appear; front() needs the root to list at least
  // one entry.
  EXPECT_EQ(Listed("/").front().first == Kind::Parent, false);
  for (const auto& [kind, name] : Listed("/")) EXPECT_NE(kind, Kind::Parent);
  std::vector<tk::FolderEntry> entries;
  EXPECT_FALSE(tk::ListFolder("no-such-folder", "zr1", entries));
}

TEST(FilePickList, DrawsItsWindowAndReturnsTheNameAsOnDisk) {
  Folder f;
  Picker p;
  p.term.Key(Down).Key(Enter);
  EXPECT_EQ(p.Run(), "b.zr1");
  // The window spans columns 24 to 56 and rows 7 to 21, which leaves 13 list lines, rows 8 to 20.
  // The seven entries fill rows 8 to 14, so "sub/" is on row 14 and row 15 is blank.
  const tk::Screen& s = p.term.WaitScreens().at(0);
  EXPECT_EQ(zrtest::TextAt(s, 24, 7, 33), "┌────────────" " *.zr1 " "────────────┐");
  EXPECT_EQ(zrtest::TextAt(s, 24, 8, 33), "│A.ZR1                          │");
  EXPECT_EQ(zrtest::TextAt(s, 24, 11, 33), "│../                            │");
  EXPECT_EQ(zrtest::TextAt(s, 24, 14, 33), "│sub/                           │");
  EXPECT_EQ(zrtest::TextAt(s, 24, 15, 33), "│                               │");
  EXPECT_EQ(zrtest::TextAt(s, 24, 21, 33), "└───────────────────────────────┘");
  EXPECT_TRUE(zrtest::AllAttr(s, {25, 8, 55, 8}, 0x71));   // the cursor bar
  EXPECT_TRUE(zrtest::AllAttr(s, {25, 9, 55, 20}, 0x1E));  // the other lines
  EXPECT_EQ(zrtest::AttrAt(s, 24, 8), 0x1B);
  EXPECT_EQ(zrtest::AttrAt(s, 38, 7), 0x1F);  // the title
  EXPECT_EQ(zrtest::AttrAt(s, 30, 7), 0x1B);
  EXPECT_EQ(zrtest::AttrAt(s, 57, 8), 0x07);  // no shadow
  const tk::Screen& after = p.ui.screen();
  EXPECT_TRUE(zrtest::AllAttr(after, {24, 7, 56, 21}, 0x07)) << "the window restores what was beneath";
}

TEST(FilePickList, MovesIntoAFolderAndBackUp) {
  Folder f;
  Picker p;
  p.term.Key(End).Key(Enter).Key(Enter);  // into sub/, choose inner.zr1
  EXPECT_EQ(p.Run(), "sub/inner.zr1");
  // Index 2 is the wait after End and the first Enter, when sub/ is open and nothing is chosen
  // yet.
  const tk::Screen& inSub = p.term.WaitScreens().at(2);
  EXPECT_EQ(zrtest::TextAt(inSub, 24, 7, 33), "┌──────────" " sub/*.zr1 " "──────────┐");
  EXPECT_EQ(zrtest::TextAt(inSub, 25, 8, 10), "inner.zr1 ");
  EXPECT_EQ(zrtest::TextAt(inSub, 25, 9, 10), "../       ");
  EXPECT_EQ(zrtest::TextAt(inSub, 25, 10, 10), "          ");

  Picker back;  // up again: the cursor stands on the folder just left
  back.term.Key(End).Key(Enter).Key(Down).Key(Enter).Key(Esc);
  EXPECT_EQ(back.Run(), "");
  // Esc is the last key, so the last picture shows the list after the return; sub/ is the seventh
  // entry, on row 8 + 6 = 14.
  const tk::Screen& up = back.term.WaitScreens().back();
  EXPECT_EQ(zrtest::TextAt(up, 25, 14, 4), "sub/");
  EXPECT_TRUE(zrtest::AllAttr(up, {25, 14, 55, 14}, 0x71));
}

TEST(FilePickList, AFileAboveTheCurrentFolderComesBackWhole) {
  Folder f;
  fs::current_path("sub");
  Picker p;
  // Going up leaves the cursor on sub/, so Home is needed to reach A.ZR1.
  p.term.Key(Down).Key(Enter).Key(Home).Key(Enter);  // up, then A.ZR1
  const std::string chosen = p.Run();
  EXPECT_EQ(chosen, (fs::canonical(f.dir.Path()) / "A.ZR1").string());
  const tk::Screen& above = p.term.WaitScreens().back();
  const std::string title = " " + fs::canonical(f.dir.Path()).string() + "/*.zr1 ";
  // The border has room for 31 characters: " .." takes 3 and the last 28 of the title fill the
  // rest, so a title of 40 loses its first 12.
  const std::string expected = title.size() <= 31 ? title : " .." + title.substr(title.size() - 28);
  EXPECT_TRUE(zrtest::ScreenContains(above, expected)) << expected;
}

// A folder path too long for the top border keeps its end, so the mask
// "*.zr1" stays whole between the corners.
TEST(FilePickList, ALongFolderTitleKeepsTheMaskWhole) {
  Folder f;
  fs::create_directories("a-long-folder-name/another-long-folder-name");
  f.dir.Write("a-long-folder-name/another-long-folder-name/deep.zr1", "0\r\n");
  Picker p;
  // Folders follow "../" in name order: a-long-folder-name/ comes first.
  p.term.Key(Down).Key(Down).Key(Down).Key(Down).Key(Enter);
  p.term.Key(End).Key(Enter).Key(Esc);
  EXPECT_EQ(p.Run(), "");
  const tk::Screen& deep = p.term.WaitScreens().back();
  ASSERT_EQ(zrtest::TextAt(deep, 25, 8, 8), "deep.zr1");
  const std::string tail = "another-long-folder-name/*.zr1";
  EXPECT_EQ(zrtest::TextAt(deep, 24, 7, 33), "┌ .." + tail.substr(tail.size() - 27) + " ┐");
}

TEST(FilePickList, LeavingGivesAnEmptyName) {
  Folder f;
  Picker esc;
  esc.term.Key(Down).Key(Esc);
  EXPECT_EQ(esc.Run(), "");
  Picker right;
  right.term.Click(tk::MouseButton::Right, 30, 9);
  EXPECT_EQ(right.Run(), "");
  EXPECT_EQ(esc.term.Beeps() + right.term.Beeps(), 0);
}

TEST(FilePickList, ClicksMoveAndChooseWhenTheMouseIsOn) {
  Folder f;
  Picker p;
  // Row 10 is the third entry, c.Zr1. The first click moves the cursor there; the second, on the
  // line already under the cursor, chooses it.
  p.term.Click(tk::MouseButton::Left, 30, 10).Click(tk::MouseButton::Left, 30, 10);
  EXPECT_EQ(p.Run(), "c.Zr1");
  Picker folder;  // a click on a folder enters it
  folder.term.Click(tk::MouseButton::Left, 26, 14).Click(tk::MouseButton::Left, 26, 14).Key(Enter);
  EXPECT_EQ(folder.Run(), "sub/inner.zr1");
  Picker off(false);
  // If the left clicks counted, the result would be c.Zr1, and the right click would leave with an
  // empty name. A.ZR1 shows that the cursor stayed on the first line.
  off.term.Click(tk::MouseButton::Left, 30, 10).Click(tk::MouseButton::Left, 30, 10)
      .Click(tk::MouseButton::Right, 30, 10).Key(Enter);
  EXPECT_EQ(off.Run(), "A.ZR1");
}

TEST(FilePickList, FirstCharacterSearch) {
  Folder f;
  Picker p;
  p.term.Type("c").Key(Enter);
  EXPECT_EQ(p.Run(), "c.Zr1");
  Picker s;
  // The capital letter finds sub/, so the search ignores case; one Enter opens the folder and the
  // next chooses its first file.
  s.term.Type("S").Key(Enter).Key(Enter);
  EXPECT_EQ(s.Run(), "sub/inner.zr1");
}

TEST(FilePickList, NothingToOfferBeepsAndGivesAnEmptyName) {
  zrtest::TempDir dir;
  dir.Write("notes.txt", "x");
  Picker p;
  // A lone "../" does not count as something to offer here: Run returns before it waits for input,
  // so no key is scripted.
  EXPECT_EQ(p.Run(), "");
  EXPECT_EQ(p.term.Beeps(), 1);
  EXPECT_TRUE(p.term.WaitScreens().empty());

  fs::create_directory("data");  // a sub-folder is something to look into
  Picker q;
  q.term.Key(Esc);
  EXPECT_EQ(q.Run(), "");
  EXPECT_EQ(q.term.Beeps(), 0);
  EXPECT_EQ(q.term.WaitScreens().size(), 1u);
}

TEST(FilePickList, AnEmptyFolderStillOffersTheWayBack) {
  Folder f;
  Picker p;
  p.term.Key(Down).Key(Down).Key(Down).Key(Down).Key(Enter);  // into empty/
  p.term.Key(Enter).Key(Home).Key(Enter);                     // back up, A.ZR1
  EXPECT_EQ(p.Run(), "A.ZR1");
  // Four Downs and an Enter come before, so index 5 is the first wait inside empty/.
  EXPECT_EQ(zrtest::TextAt(p.term.WaitScreens().at(5), 25, 8, 4), "../ ");
}

TEST(FilePickList, ALongListScrollsWithABar) {
  zrtest::TempDir dir;
  // The zero padding makes name order equal number order. With the long name and "../" there are
  // 22 entries for 13 lines.
  for (int n = 1; n <= 20; ++n) dir.Write("f" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".zr1", "");
  const std::string longName = "a_very_long_dataset_name_beyond_the_window.zr1";
  dir.Write(longName, "");
  Picker p;
  p.term.Key(PgDn).Key(End).Key(Home).Key(Enter);
  EXPECT_EQ(p.Run(), longName);  // never cut
  const auto& waits = p.term.WaitScreens();
  // The name has 46 characters: the line shows the first 31, while the returned name has them all.
  EXPECT_EQ(zrtest::TextAt(waits[0], 25, 8, 31), longName.substr(0, 31));
  EXPECT_EQ(zrtest::TextAt(waits[0], 25, 20, 8), "f12.zr1 ");
  // The bar takes the place of the right border, column 56; its slider is on row 8 at the start
  // and on row 20 after End.
  EXPECT_EQ(zrtest::TextAt(waits[0], 56, 8, 1), "■");
  EXPECT_EQ(zrtest::TextAt(waits[0], 56, 9, 1), "▒");
  EXPECT_EQ(zrtest::AttrAt(waits[0], 56, 9), 0x13);
  EXPECT_EQ(zrtest::TextAt(waits[1], 25, 20, 8), "f13.zr1 ");  // PgDn: item 14 at the bottom
  EXPECT_TRUE(zrtest::AllAttr(waits[1], {25, 20, 55, 20}, 0x71));
  EXPECT_EQ(zrtest::TextAt(waits[2], 25, 19, 8), "f20.zr1 ");
  EXPECT_EQ(zrtest::TextAt(waits[2], 25, 20, 8), "../     ");  // the way up comes last
  EXPECT_EQ(zrtest::TextAt(waits[2], 56, 20, 1), "■");
}

}  // namespace
