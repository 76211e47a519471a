// Open, New, Save and WriteAs driven through the scripted terminal, after the
// program's own start-up.
#include "files/file_commands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/command_codes.h"
#include "app/menu_ops.h"
#include "app/message.h"
#include "dataset/dataset_file.h"
#include "dataset/io_error.h"
#include "shell/program.h"
#include "support/failing_file_system.h"
#include "support/screen_text.h"
#include "support/test_app.h"

namespace {

namespace fs = std::filesystem;
using namespace tk::key;
using zrtest::TextAt;

// Runs the file commands against a scripted terminal and checks the dataset, the files, the menu
// items, the timed messages and the log. Most tests build an App, which has been through start-up
// with its history cleared, queue the keys of the coming dialogue and call the command directly; a
// few go through the menu or the whole program. Delays() then gives the timed messages in order
// and WaitScreens() the screens at input reads, both since the last ForgetHistory(). kEight names
// the items that a successful Open enables and a refused one disables.
constexpr int16_t kEight[] = {zr::code::Save,    zr::code::WriteAs, zr::code::People, zr::code::Event,
                              zr::code::Display, zr::code::Play,    zr::code::Select, zr::code::Reports};

// A program that has been through start-up; its history starts after it.
// Every Open that reads a file ends in the timeline, left with Esc.
struct App : zrtest::TestApp {
  // StartUp reads a key at the title screen, so Esc has to be queued before the call. Clearing the
  // history afterwards makes index 0 of the delays and wait screens belong to the test itself.
  App() {
    term.Key(Esc);  // the title screen
    zr::StartUp(context());
    term.ForgetHistory();
  }
  zr::Dataset& d() { return dataset(); }
  bool Enabled(int16_t code) { return context().menu.IsEnabled(code); }
  std::string LogLines() {
    // The log is closed before it is read back, so that the file holds what was written.
    log.CloseLog();
    const std::string all = dir.Read("zr.log");
    // Finds the end of the second line. The two opening lines are skipped, so only what the
    // commands logged is returned.
    const size_t second = all.find("\r\n", all.find("\r\n") + 2);
    return all.substr(second + 2);
  }
  // The text of the message window of a delay, and where it stood.
  std::string MessageOf(size_t delay) {
    const tk::Screen& s = term.Delays().at(delay).shown;
    // The window's width depends on its message, so its left side is searched for: the first cell
    // of row 16 in the message colour right after a vertical frame character. Starting at column 2
    // keeps the cell to the left inside the screen.
    for (int col = 2; col < 78; ++col)
      if (s.cells.At(col, 16).attr == tk::MainColors.text.color && s.cells.At(col - 1, 16).ch == 179) {
        std::string text = zrtest::TextAt(s, col, 16, 80 - col);
        // Cut at the closing side with the padding kept, which is why expected texts begin with
        // one blank and end with four.
        return text.substr(0, text.find("│"));
      }
    // No message window on that screen gives an empty text.
    return {};
  }
};

// Builds people numbered from 1 whose years follow from the number, so a test can tell which file
// it is looking at. Person 3 with first name Bo is Bo3, 1003 to 1053. The single event, 900 to
// 901, sets the lower end of the year range.
std::unique_ptr<zr::Dataset> SampleDataset(const std::string& firstName, int people) {
  auto d = std::make_unique<zr::Dataset>();
  d->personCount = static_cast<int16_t>(people);
  d->eventCount = 1;
  for (int n = 1; n <= people; ++n) {
    d->Person(n).name = firstName + std::to_string(n);
    d->Person(n).startYear = static_cast<int16_t>(1000 + n);
    d->Person(n).endYear = static_cast<int16_t>(1050 + n);
  }
  d->Event(1).name = "Harbour fire";
  d->Event(1).startYear = 900;
  d->Event(1).endYear = 901;
  d->factions[1].name = "River people";
  d->factions[1].color = 14;
  return d;
}

void WriteSample(zrtest::TestApp& app, const std::string& path, const std::string& firstName, int people = 2) {
  // Written with the program's own DatasetBytes, so a test can compare these bytes with those of a
  // later save.
  app.dir.Write(path, zr::DatasetBytes(*SampleDataset(firstName, people)));
}

// The rest of a log line after the file's name, including the line end.
const std::string kMemory = "  Maxavail: 640000 Memavail: 655360\r\n";

TEST(OpenCommand, ReadsThePickedFileAndEnablesTheDatasetItems) {
  App app;
  WriteSample(app, "a.zr1", "Ann");
  WriteSample(app, "b.zr1", "Bo", 3);
  // A value other than 1, to show below that Open resets the other current numbers but leaves this
  // one.
  app.d().currentVocation = 5;
  // Picks the second file; Esc then leaves the timeline.
  app.term.Key(Down).Key(Enter).Key(Esc);
  zr::OpenDataset(app.context());

  zr::Dataset& d = app.d();
  EXPECT_EQ(d.fileName, "b.zr1");
  EXPECT_TRUE(d.loaded);
  EXPECT_FALSE(d.dirty);
  EXPECT_EQ(d.personCount, 3);
  EXPECT_EQ(d.Person(3).name, "Bo3");
  EXPECT_EQ(d.minYear, 900);
  // The range runs from the event's 900 to the last person's end, 1050 + 3.
  EXPECT_EQ(d.maxYear, 1053);
  EXPECT_EQ(d.currentPerson, 1);
  EXPECT_EQ(d.currentEvent, 1);
  EXPECT_EQ(d.currentFaction, 1);
  EXPECT_EQ(d.currentGroup, 1);
  EXPECT_EQ(d.currentVocation, 5);
  for (int16_t code : kEight) EXPECT_TRUE(app.Enabled(code)) << code;
  // The menu bar is drawn again with the items usable.
  EXPECT_EQ(zrtest::AttrAt(app.ui.screen(), 12, 2), tk::PromptColors.text.color);

  const tk::Screen& list = app.term.WaitScreens().at(0);
  EXPECT_EQ(TextAt(list, 25, 8, 6), "a.zr1 ");
  EXPECT_TRUE(list.mouseCursorShown);
  ASSERT_EQ(app.term.Delays().size(), 2u);  // then the timeline's own hint
  EXPECT_EQ(app.MessageOf(1), " <F1> for help, <Esc> to return to menu    ");
  EXPECT_EQ(app.term.Delays()[0].milliseconds, 1000);
  const tk::Screen& reading = app.term.Delays()[0].shown;
  // The text "Reading file: b.zr1" has 19 characters. The window adds one blank before it and four
  // after, so the interior is 24 cells wide.
  const tk::Rect box = zr::MessageInterior(19);
  EXPECT_EQ(TextAt(reading, box.left, 16, box.Width()), " Reading file: b.zr1    ");
  EXPECT_FALSE(app.ui.screen().mouseCursorShown);
  // The log gives the name without its extension.
  EXPECT_EQ(app.LogLines(), "After loading b" + kMemory);
}

TEST(OpenCommand, MovesIntoAFolderAndLogsEachOpen) {
  App app;
  WriteSample(app, "a.zr1", "Ann");
  fs::create_directory("more");
  WriteSample(app, "more/SAMPLE.ZR1", "Cy");
  // The folder comes after the files, so End reaches it.
  app.term.Key(End).Key(Enter).Key(Enter).Key(Esc);  // into more/, its one file
  zr::OpenDataset(app.context());
  EXPECT_EQ(app.d().fileName, "more/SAMPLE.ZR1");
  EXPECT_EQ(app.d().Person(1).name, "Cy1");
  EXPECT_TRUE(zrtest::ScreenContains(app.term.Delays()[0].shown, "Reading file: more/SAMPLE.ZR1"));

  // The second Open starts in the first folder again, where a.zr1 heads the list.
  app.term.Key(Enter).Key(Esc);
  zr::OpenDataset(app.context());
  EXPECT_EQ(app.d().fileName, "a.zr1");
  EXPECT_EQ(app.d().Person(1).name, "Ann1");
  // Folder and extension are both dropped: more/SAMPLE.ZR1 is logged as SAMPLE.
  EXPECT_EQ(app.LogLines(), "After loading SAMPLE" + kMemory + "After loading a" + kMemory);
}

TEST(OpenCommand, LeavingThePickListKeepsTheDatasetButForgetsItsName) {
  App app;
  WriteSample(app, "a.zr1", "Ann");
  app.term.Key(Enter).Key(Esc);
  zr::OpenDataset(app.context());
  // Leaves the pick list without a choice. No file is read, so the records stay, but the name is
  // cleared and a later Save has to ask for one.
  app.term.Key(Esc);
  zr::OpenDataset(app.context());
  zr::Dataset& d = app.d();
  EXPECT_EQ(d.fileName, "");
  EXPECT_TRUE(d.loaded);
  EXPECT_EQ(d.personCount, 2);
  EXPECT_EQ(d.Person(2).name, "Ann2");
  for (int16_t code : kEight) EXPECT_TRUE(app.Enabled(code)) << code;
  EXPECT_EQ(app.term.Delays().size(), 2u);  // only the first Open read a file and showed it
  // The second Open is logged as well, with an empty name.
  EXPECT_EQ(app.LogLines(), "After loading a" + kMemory + "After loading " + kMemory);
}

TEST(OpenCommand, AChangedDatasetIsKeptUnlessTheAnswerIsYes) {
  App app;
  WriteSample(app, "a.zr1", "Ann");
  WriteSample(app, "b.zr1", "Bo");
  app.term.Key(Enter).Key(Esc);
  zr::OpenDataset(app.context());
  app.d().dirty = true;
  // Clears the first Open's screens and messages, so the counts below cover only the refused one.
  app.term.ForgetHistory();

  app.term.Key(Enter);  // the default answer, N
  zr::OpenDataset(app.context());
  EXPECT_TRUE(app.d().dirty);
  EXPECT_EQ(app.d().fileName, "a.zr1");
  EXPECT_EQ(app.d().Person(1).name, "Ann1");
  // The single read was the answer to the question.
  ASSERT_EQ(app.term.WaitScreens().size(), 1u);  // no pick list
  EXPECT_TRUE(zrtest::ScreenContains(app.term.WaitScreens()[0],
                                     "File changed. Proceed with to open another? (Y/N) [N] N"));
  ASSERT_EQ(app.term.Delays().size(), 1u);
  EXPECT_EQ(app.term.Delays()[0].milliseconds, 1000);
  EXPECT_EQ(app.MessageOf(0), " Use Save option under File    ");
  EXPECT_FALSE(app.ui.screen().mouseCursorShown);

  // This answer goes through to the list, where Down picks b.zr1.
  app.term.Type("y").Key(Enter).Key(Down).Key(Enter).Key(Esc);
  zr::OpenDataset(app.context());
  EXPECT_FALSE(app.d().dirty);
  EXPECT_EQ(app.d().fileName, "b.zr1");
  EXPECT_EQ(app.d().Person(1).name, "Bo1");
  // The refused Open wrote no log line.
  EXPECT_EQ(app.LogLines(), "After loading a" + kMemory + "After loading b" + kMemory);
}

TEST(OpenCommand, AFileWithTooManyRecordsIsRefused) {
  App app;
  WriteSample(app, "a.zr1", "Ann");
  // The header announces 700 people, above the 600 a dataset can hold.
  app.dir.Write("big.zr1", "700 -- Number of people in file\r\n0\r\n=== PEOPLE \r\n-1\r\nX\r\n");
  app.term.Key(Enter).Key(Esc);
  zr::OpenDataset(app.context());
  // No Esc for a timeline is queued, because a refused file does not open one.
  app.term.Key(Down).Key(Enter);
  zr::OpenDataset(app.context());
  zr::Dataset& d = app.d();
  // The refusal does not bring back a.zr1: the dataset ends up empty, unloaded and without a name.
  EXPECT_FALSE(d.loaded);
  EXPECT_FALSE(d.dirty);
  EXPECT_EQ(d.personCount, 0);
  EXPECT_EQ(d.eventCount, 0);
  EXPECT_EQ(d.fileName, "");
  for (int16_t code : kEight) EXPECT_FALSE(app.Enabled(code)) << code;
  EXPECT_EQ(zrtest::AttrAt(app.ui.screen(), 12, 2), tk::PromptColors.disabled.color);
  ASSERT_EQ(app.term.Delays().size(), 4u);  // a.zr1 read and shown, then big.zr1 refused
  EXPECT_EQ(app.MessageOf(2), " Reading file: big.zr1    ");
  EXPECT_EQ(app.MessageOf(3), " Not opened: big.zr1 has 700 people (0 to 600)    ");
  // The refusal stays for 2000 ms, twice as long as the reading message.
  EXPECT_EQ(app.term.Delays()[3].milliseconds, 2000);
}

TEST(OpenCommand, AFileWithLfLineEndsOpensWithAllItsRecords) {
  App app;
  std::string bytes = zr::DatasetBytes(*SampleDataset("Ed", 4));
  // Drops the carriage return of one line end per turn and ends when no pair is left, so the file
  // has bare line feeds.
  for (size_t at; (at = bytes.find("\r\n")) != std::string::npos;) bytes.erase(at, 1);
  app.dir.Write("unix.zr1", bytes);
  app.term.Key(Enter).Key(Esc);
  zr::OpenDataset(app.context());
  EXPECT_EQ(app.d().personCount, 4);
  EXPECT_EQ(app.d().Person(4).name, "Ed4");
  EXPECT_EQ(app.d().factions[1].name, "River people");
}

TEST(OpenCommand, NothingToPickBeepsAndReadsNothing) {
  App app;
  // The folder holds no dataset file and no key is queued, so the command must come back without
  // waiting for input.
  zr::OpenDataset(app.context());
  EXPECT_EQ(app.term.Beeps(), 1);
  EXPECT_FALSE(app.d().loaded);
  for (int16_t code : kEight) EXPECT_FALSE(app.Enabled(code)) << code;
  // The attempt still writes a log line, with no name in it.
  EXPECT_EQ(app.LogLines(), "After loading " + kMemory);
}

TEST(OpenCommand, ABadNumberEndsWithTheReadingError) {
  App app;
  // The text "about 1200" stands where the person's start year is read, so the number cannot be
  // converted.
  app.dir.Write("bad.zr1", "1\r\n0\r\n=== PEOPLE \r\n-1\r\nAlda\r\nabout 1200\r\n");
  app.term.Key(Enter);
  try {
    zr::OpenDataset(app.context());
    // Without this line the test would pass if the command returned normally. The error leaves
    // OpenDataset as an exception and is not shown as a message.
    FAIL() << "no error raised";
  } catch (const zr::RuntimeError& e) {
    EXPECT_EQ(e.code, 106);
  }
}

TEST(NewCommand, PromptsForANameAndStartsAnEmptyDataset) {
  App app;
  WriteSample(app, "a.zr1", "Ann");
  app.term.Key(Enter).Key(Esc);
  zr::OpenDataset(app.context());
  zr::Dataset& d = app.d();
  // Deselected before New, to show that New clears names and colours but keeps the selection
  // flags.
  d.factions[3].selected = false;
  d.dirty = true;
  app.term.ForgetHistory();

  app.term.Type("y").Key(Enter);  // the changes may go
  // The typed extension is dropped and the program's own put in its place.
  app.term.Type("abc.txt").Key(Enter);
  zr::NewDataset(app.context());
  EXPECT_EQ(d.fileName, "abc.zr1");
  EXPECT_EQ(d.personCount, 0);
  EXPECT_EQ(d.eventCount, 0);
  EXPECT_EQ(d.Person(1).name, "");
  EXPECT_TRUE(d.loaded);
  // A new dataset counts as changed from the start, so leaving it unsaved brings up the question.
  EXPECT_TRUE(d.dirty);
  // 900 comes from the event in a.zr1, which is gone by now.
  EXPECT_EQ(d.minYear, 900);  // the year range stays
  // The four category tables have 20 entries each, numbered from 1; New blanks the names and sets
  // the colour to 7.
  for (auto* table : {&d.factions, &d.vocations, &d.groups, &d.nations})
    for (int k = 1; k <= 20; ++k) {
      EXPECT_EQ((*table)[k].name, "");
      EXPECT_EQ((*table)[k].color, 7);
    }
  EXPECT_FALSE(d.factions[3].selected);
  EXPECT_TRUE(d.factions[4].selected);
  for (int16_t code : {zr::code::Save, zr::code::WriteAs, zr::code::Event, zr::code::Display, zr::code::Reports})
    EXPECT_TRUE(app.Enabled(code)) << code;
  // People need an event first, so these stay disabled until one is added.
  for (int16_t code : {zr::code::People, zr::code::PersonEdit, zr::code::PersonDelete})
    EXPECT_FALSE(app.Enabled(code)) << code;
  EXPECT_TRUE(app.Enabled(zr::code::Play));  // left as they were
  EXPECT_TRUE(app.Enabled(zr::code::Select));
  EXPECT_TRUE(app.term.Delays().empty());
  EXPECT_TRUE(zrtest::ScreenContains(app.term.WaitScreens().at(0),
                                     "File changed. Proceed with a new dataset? (Y/N) [N] "));

  // The prompt: a framed line, the label and an 8-cell field.
  const tk::Screen& prompt = app.term.WaitScreens().at(2);
  // A corner, 41 line characters and a corner make 43 cells, columns 24 to 66.
  EXPECT_EQ(TextAt(prompt, 24, 15, 43), "┌" + std::string() + [] {
    std::string line;
    for (int i = 0; i < 41; ++i) line += "─";
    return line;
  }() + "┐");
  EXPECT_EQ(TextAt(prompt, 24, 16, 43), "│File name (up to 8 char): " + std::string(15, ' ') + "│");
  // The label takes 26 cells, columns 25 to 50, the field 8 and the blank rest 7, which together
  // fill the 41 inside the frame.
  EXPECT_TRUE(zrtest::AllAttr(prompt, {25, 16, 50, 16}, 0x1E));
  EXPECT_TRUE(zrtest::AllAttr(prompt, {51, 16, 58, 16}, 0x3F));
  EXPECT_TRUE(zrtest::AllAttr(prompt, {59, 16, 65, 16}, 0x1E));
  EXPECT_EQ(zrtest::AttrAt(prompt, 24, 16), 0x1B);
  EXPECT_EQ(prompt.cursor.at, (tk::Point{51, 16}));
  // The seven characters of abc.txt were read at 2 to 8, so read 9 shows the complete text just
  // before Enter.
  EXPECT_EQ(TextAt(app.term.WaitScreens().at(9), 51, 16, 8), "abc.txt ");
  EXPECT_EQ(zrtest::AttrAt(app.ui.screen(), 30, 16), zr::kDesktopAttr);  // the prompt is gone
}

TEST(NewCommand, NamesKeepOnlyTheirBareName) {
  struct Case {
    const char* typed;
    const char* fileName;
  };
  // A drive, a folder and an extension are stripped. The case of the name itself is kept, so
  // Data.ZR1 becomes Data.zr1, and eight characters just fit.
  for (const Case& c : {Case{"a:abc", "abc.zr1"}, Case{"abc.txt", "abc.zr1"}, Case{"x\\y.zr1", "y.zr1"},
                        Case{"Data.ZR1", "Data.zr1"}, Case{"12345678", "12345678.zr1"}}) {
    App app;
    app.term.Type(c.typed).Key(Enter);
    zr::NewDataset(app.context());
    EXPECT_EQ(app.d().fileName, c.fileName) << c.typed;
  }
}

TEST(NewCommand, EscOrNoNameChangesNothing) {
  // The last two are a drive and an extension alone; with those removed no name is left, the same
  // as typing nothing.
  for (const char* typed : {"", "a:", ".zr1"}) {
    App app;
    app.term.Type(typed).Key(Enter);
    zr::NewDataset(app.context());
    EXPECT_FALSE(app.d().loaded) << typed;
    EXPECT_FALSE(app.Enabled(zr::code::Save)) << typed;
  }
  App app;
  // Esc discards a name that would have been accepted with Enter.
  app.term.Type("abc").Key(Esc);
  zr::NewDataset(app.context());
  EXPECT_FALSE(app.d().loaded);
  EXPECT_EQ(app.d().fileName, "");
}

TEST(SaveCommand, NewThenSaveWritesAnEmptyDataset) {
  App app;
  app.term.Type("fresh").Key(Enter);
  zr::NewDataset(app.context());
  app.term.ForgetHistory();
  // The question comes even though fresh.zr1 is not on disk yet.
  app.term.Type("y").Key(Enter);
  zr::StoreDataset(app.context(), zr::StoreAs::SameFile);
  EXPECT_FALSE(app.d().dirty);
  EXPECT_TRUE(zrtest::ScreenContains(app.term.WaitScreens().at(0), "Replace existing file? (Y/N)  [N] "));
  const std::string bytes = app.dir.Read("fresh.zr1");
  // A dataset from New has the same stored form as a default one, so nothing of an earlier state
  // gets into the file.
  EXPECT_EQ(bytes, zr::DatasetBytes(zr::Dataset{}));
  size_t lines = 0;
  // Steps over both characters of a line end, so each is counted once.
  for (size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 248u);
  ASSERT_EQ(app.term.Delays().size(), 1u);
  EXPECT_EQ(app.MessageOf(0), " Writing file: fresh.zr1    ");
}

TEST(SaveCommand, NoWritesNothingAndShowsNothing) {
  App app;
  WriteSample(app, "a.zr1", "Ann");
  const std::string before = app.dir.Read("a.zr1");
  app.term.Key(Enter).Key(Esc);
  zr::OpenDataset(app.context());
  app.d().Person(1).name = "Changed";
  app.d().dirty = true;
  app.term.ForgetHistory();
  // The empty answer sends only Enter, which takes the default N.
  for (const char* answer : {"", "n"}) {
    app.term.Type(answer).Key(Enter);
    zr::StoreDataset(app.context(), zr::StoreAs::SameFile);
    EXPECT_EQ(app.dir.Read("a.zr1"), before);
    EXPECT_TRUE(app.d().dirty);
  }
  // A declined Save shows no message, unlike a declined Open or New.
  EXPECT_TRUE(app.term.Delays().empty());

  app.term.Type("y").Key(Enter);
  zr::StoreDataset(app.context(), zr::StoreAs::SameFile);
  EXPECT_FALSE(app.d().dirty);
  EXPECT_NE(app.dir.Read("a.zr1").find("Changed"), std::string::npos);
}

TEST(WriteAsCommand, StoresUnderTheTypedNameOrTheCurrentOne) {
  App app;
  WriteSample(app, "a.zr1", "Ann");
  app.term.Key(Enter).Key(Esc);
  zr::OpenDataset(app.context());
  app.d().dirty = true;
  app.term.ForgetHistory();

  // WriteAs writes under the new name without asking to replace, and that name becomes the
  // dataset's own.
  app.term.Type("copy").Key(Enter);
  zr::StoreDataset(app.context(), zr::StoreAs::NewName);
  EXPECT_EQ(app.d().fileName, "copy.zr1");
  EXPECT_FALSE(app.d().dirty);
  // Only the changed flag was set, not a record, so reading and writing again must give the same
  // bytes.
  EXPECT_EQ(app.dir.Read("copy.zr1"), app.dir.Read("a.zr1"));
  EXPECT_EQ(app.MessageOf(0), " Writing file: copy.zr1    ");
  for (const auto& s : app.term.WaitScreens()) EXPECT_FALSE(zrtest::ScreenContains(s, "Replace"));

  // Esc: stored under the current name, without a question.
  app.d().Person(1).name = "Second";
  app.d().dirty = true;
  app.term.ForgetHistory();
  app.term.Type("other").Key(Esc);
  zr::StoreDataset(app.context(), zr::StoreAs::NewName);
  EXPECT_EQ(app.d().fileName, "copy.zr1");
  EXPECT_FALSE(app.d().dirty);
  EXPECT_FALSE(app.dir.Exists("other.zr1"));
  EXPECT_NE(app.dir.Read("copy.zr1").find("Second"), std::string::npos);
  EXPECT_EQ(app.term.WaitScreens().size(), 6u);  // five letters and Esc, all in the prompt

  // A drive in the typed name is dropped.
  app.term.Type("a:drv").Key(Enter);
  zr::StoreDataset(app.context(), zr::StoreAs::NewName);
  EXPECT_EQ(app.d().fileName, "drv.zr1");
  EXPECT_TRUE(app.dir.Exists("drv.zr1"));
}

TEST(StoreCommands, SaveFromTheMenuAsksToReplaceAndWriteAsAsksForAName) {
  App app;
  WriteSample(app, "a.zr1", "Ann");
  app.term.Key(Enter).Key(Esc);
  zr::OpenDataset(app.context());
  app.term.ForgetHistory();

  // Only N is queued: Save reached through the menu must ask its question before it writes.
  app.term.Key(Enter);  // N: nothing replaced
  zr::Dispatch(app.context(), zr::code::Save);
  ASSERT_FALSE(app.term.WaitScreens().empty());
  EXPECT_TRUE(zrtest::ScreenContains(app.term.WaitScreens().at(0), "Replace existing file? (Y/N)  [N] "));
  EXPECT_FALSE(app.dir.Exists("copy.zr1"));

  app.term.ForgetHistory();
  app.term.Type("copy").Key(Enter);
  zr::Dispatch(app.context(), zr::code::WriteAs);
  // Going through the menu, the same routine now takes the other path and asks for a name.
  EXPECT_EQ(app.d().fileName, "copy.zr1");
  EXPECT_TRUE(app.dir.Exists("copy.zr1"));
  for (const auto& shown : app.term.WaitScreens()) EXPECT_FALSE(zrtest::ScreenContains(shown, "Replace"));
}

TEST(SaveCommand, WithoutAFileNameAsksForOne) {
  App app;
  WriteSample(app, "a.zr1", "Ann");
  app.term.Key(Enter).Key(Esc);
  zr::OpenDataset(app.context());
  app.term.Key(Esc);  // leave the pick list: the dataset stays, its name is gone
  zr::OpenDataset(app.context());
  app.d().dirty = true;
  app.term.ForgetHistory();

  // With no current name to fall back on, Esc in the prompt writes nothing, whereas in WriteAs it
  // stores under the current name.
  app.term.Key(Esc);
  zr::StoreDataset(app.context(), zr::StoreAs::SameFile);
  EXPECT_TRUE(app.d().dirty);
  EXPECT_EQ(app.MessageOf(0), " No file name: nothing written    ");
  for (const auto& s : app.term.WaitScreens()) EXPECT_FALSE(zrtest::ScreenContains(s, "Replace"));

  // Once a name is typed, Save writes without the replace question.
  app.term.Type("named").Key(Enter);
  zr::StoreDataset(app.context(), zr::StoreAs::SameFile);
  EXPECT_EQ(app.d().fileName, "named.zr1");
  EXPECT_FALSE(app.d().dirty);
  EXPECT_EQ(app.dir.Read("named.zr1"), app.dir.Read("a.zr1"));
}

// A program whose file layer fails one step of every save.
struct FailingApp {
  explicit FailingApp(zr::RealFileSystem::Step step, int err) : failing(step, err) {
    // Takes the screen, log, printer and random source from base but puts the failing file system
    // in place of the real one. The tests must use this context, not the one inside base.
    ctx = std::make_unique<zr::AppContext>(base.ui, base.log, base.printer, failing, base.random);
    base.term.Key(Esc);
    // The history is not cleared here, so the tests call ForgetHistory themselves before they
    // count delays.
    zr::StartUp(*ctx);
  }
  // The order of the members matters: ctx refers to base and failing, so it is declared last and
  // destroyed first.
  zrtest::TestApp base;
  zrtest::FailingFileSystem failing;
  std::unique_ptr<zr::AppContext> ctx;
};

TEST(SaveCommand, AFailedSaveKeepsTheOldFileTheDatasetAndDirty) {
  // The save gets as far as its rename and fails there, so the old data.zr1 must still be whole.
  FailingApp app(zr::RealFileSystem::Step::Rename, EACCES);
  WriteSample(app.base, "data.zr1", "Ann");
  const std::string before = app.base.dir.Read("data.zr1");
  // Only saving is made to fail; opening works as usual.
  app.base.term.Key(Enter).Key(Esc);
  zr::OpenDataset(*app.ctx);
  zr::Dataset& d = app.ctx->dataset;
  d.Person(1).name = "Unsaved";
  d.dirty = true;
  app.base.term.ForgetHistory();

  app.base.term.Type("y").Key(Enter);
  zr::StoreDataset(*app.ctx, zr::StoreAs::SameFile);
  EXPECT_EQ(app.failing.Failures(), 1);
  // The file's bytes, the edited record, its name and the changed flag must come through the
  // failure, so that the user can try again.
  EXPECT_EQ(app.base.dir.Read("data.zr1"), before);
  EXPECT_TRUE(d.dirty);
  EXPECT_EQ(d.Person(1).name, "Unsaved");
  EXPECT_EQ(d.fileName, "data.zr1");
  ASSERT_EQ(app.base.term.Delays().size(), 1u);
  EXPECT_EQ(app.base.term.Delays()[0].milliseconds, 2000);
  // The message names the file, the program's error number, the step that failed and the system's
  // own text.
  EXPECT_TRUE(zrtest::ScreenContains(app.base.term.Delays()[0].shown,
                                     "Not saved: data.zr1 (error 5, rename: Permission denied)"));

  // WriteAs to a new name that cannot be written keeps the old name.
  app.base.term.Type("other").Key(Enter);
  zr::StoreDataset(*app.ctx, zr::StoreAs::NewName);
  // The new name is taken over only after a successful write; otherwise the next Save would aim at
  // other.zr1.
  EXPECT_EQ(d.fileName, "data.zr1");
  EXPECT_TRUE(d.dirty);
  EXPECT_FALSE(app.base.dir.Exists("other.zr1"));

  // Once the disk works again, the same Save succeeds.
  app.failing.Heal();
  // The same context is used again, which shows that the failed attempts left nothing behind to
  // block a save.
  app.base.term.Type("y").Key(Enter);
  zr::StoreDataset(*app.ctx, zr::StoreAs::SameFile);
  EXPECT_FALSE(d.dirty);
  EXPECT_NE(app.base.dir.Read("data.zr1").find("Unsaved"), std::string::npos);
}

TEST(SaveCommand, AFullDiskIsReportedWithItsError) {
  // Fails while the data is being written, earlier than the rename in the test above.
  FailingApp app(zr::RealFileSystem::Step::Write, ENOSPC);
  app.base.term.Type("full").Key(Enter);
  zr::NewDataset(*app.ctx);
  app.base.term.ForgetHistory();
  app.base.term.Type("y").Key(Enter);
  zr::StoreDataset(*app.ctx, zr::StoreAs::SameFile);
  EXPECT_TRUE(app.ctx->dataset.dirty);
  // No partial file is left under the dataset's name.
  EXPECT_FALSE(app.base.dir.Exists("full.zr1"));
  EXPECT_TRUE(zrtest::ScreenContains(app.base.term.Delays().at(0).shown,
                                     "Not saved: full.zr1 (error 101, write: No space left on device)"));
}

// The whole program: File > Open from the menu, the dataset items after it,
// then Quit.
TEST(FileMenu, OpenFromTheMenuThenQuit) {
  // A plain TestApp, because RunProgram goes through start-up itself and App has already done so.
  zrtest::TestApp app;
  WriteSample(app, "a.zr1", "Ann");
  app.term.Key(Esc);                  // the title screen
  app.term.Key(Enter).Key(Enter);     // File, Open
  app.term.Key(Enter).Key(Esc);       // a.zr1, then leave the timeline
  app.term.Type("q");                 // Quit
  EXPECT_EQ(zr::RunProgram(app.context()), 0);
  EXPECT_EQ(app.dataset().fileName, "a.zr1");
  EXPECT_TRUE(app.dataset().loaded);
  EXPECT_EQ(app.dataset().Person(2).name, "Ann2");
  EXPECT_TRUE(app.context().menu.IsEnabled(zr::code::Display));
  EXPECT_NE(app.dir.Read("zr.log").find("After loading a" + kMemory), std::string::npos);
  // The program used up exactly the scripted keys, so no extra question or prompt appeared on the
  // way.
  EXPECT_EQ(app.term.PendingInputs(), 0u);
}

}  // namespace

namespace {

TEST(OpenCommand, AddFollowsWhetherTheOpenedTablesAreFull) {
  App app;
  // Fills the people table to its limit, while the events stay at one.
  WriteSample(app, "full.zr1", "P", zr::kMaxRecords);
  WriteSample(app, "small.zr1", "S", 2);
  app.term.Key(Enter);  // full.zr1: too wide to lay out, so the viewer only reports and returns
  zr::OpenDataset(app.context());
  ASSERT_EQ(app.d().personCount, zr::kMaxRecords);
  EXPECT_FALSE(app.Enabled(zr::code::PersonAdd));
  // The two Add items are judged separately: one event leaves room for more.
  EXPECT_TRUE(app.Enabled(zr::code::EventAdd));

  app.term.Key(Down).Key(Enter).Key(Esc);
  zr::OpenDataset(app.context());
  ASSERT_EQ(app.d().personCount, 2);
  // The smaller file must enable Add again, and not merely leave it as the full one had set it.
  EXPECT_TRUE(app.Enabled(zr::code::PersonAdd));

  app.term.Key(Enter);
  zr::OpenDataset(app.context());
  EXPECT_FALSE(app.Enabled(zr::code::PersonAdd));
  // The opened dataset is unchanged, so New goes straight to the name prompt.
  app.term.Type("x").Key(Enter);  // New empties the tables: Add is usable again
  zr::NewDataset(app.context());
  EXPECT_TRUE(app.Enabled(zr::code::PersonAdd));
}

}  // namespace

namespace {

// New disables People Edit and Delete, and deleting the last event does the
// same; a file opened afterwards has records to edit, so every record command
// must be usable again.
TEST(OpenCommand, AfterNewTheOpenedRecordsCanBeEditedAndDeleted) {
  App app;
  WriteSample(app, "a.zr1", "Ann");
  app.term.Type("x").Key(Enter);
  zr::NewDataset(app.context());
  ASSERT_FALSE(app.Enabled(zr::code::PersonEdit));
  // Sets the flags directly to the state that deleting the last event leaves behind.
  app.context().menu.SetEnabled(zr::code::EventEdit, false);
  app.context().menu.SetEnabled(zr::code::EventDelete, false);

  // New left the dataset marked as changed, so Open asks before it shows the list.
  app.term.Type("y").Key(Enter).Key(Enter).Key(Esc);  // the question, then a.zr1
  zr::OpenDataset(app.context());
  ASSERT_EQ(app.d().personCount, 2);
  for (int16_t code : kEight) EXPECT_TRUE(app.Enabled(code)) << code;
  for (int16_t code : {zr::code::PersonEdit, zr::code::PersonDelete, zr::code::EventEdit, zr::code::EventDelete})
    EXPECT_TRUE(app.Enabled(code)) << code;
}

}  // namespace

namespace {

TEST(NewCommand, UnsavedChangesAreKeptUnlessTheAnswerIsYes) {
  App app;
  WriteSample(app, "a.zr1", "Ann");
  app.term.Key(Enter).Key(Esc);
  zr::OpenDataset(app.context());
  app.d().dirty = true;
  app.term.ForgetHistory();
  app.term.Key(Enter);  // N, the default
  zr::NewDataset(app.context());
  EXPECT_EQ(app.d().personCount, 2);
  EXPECT_EQ(app.d().fileName, "a.zr1");
  EXPECT_TRUE(app.d().dirty);
  ASSERT_EQ(app.term.Delays().size(), 1u);
  EXPECT_EQ(app.MessageOf(0), " Use Save option under File    ");
  // Only the one Enter was queued, and the question took it.
  EXPECT_EQ(app.term.PendingInputs(), 0u);  // no file name prompt was shown

  // Clearing the flag by hand stands for a saved dataset, so the typed name goes straight into the
  // prompt.
  app.d().dirty = false;  // nothing unsaved: no question
  app.term.Type("b").Key(Enter);
  zr::NewDataset(app.context());
  EXPECT_EQ(app.d().fileName, "b.zr1");
  EXPECT_EQ(app.d().personCount, 0);
}

}  // namespace

namespace {

// What a program run shows and keeps once a file was opened: each delay's
// message, the dataset, the items, the log.
struct OpenedState {
  std::vector<std::string> messages;
  std::string fileName;
  int16_t people = 0;
  bool loaded = false;
  // One flag for each item of kEight, in that order.
  std::vector<bool> items;
  std::string log;
  // Compares the members one by one, so that a single EXPECT_EQ covers the whole state.
  bool operator==(const OpenedState&) const = default;
};

OpenedState StateOf(App& app) {
  OpenedState s;
  for (size_t i = 0; i < app.term.Delays().size(); ++i) s.messages.push_back(app.MessageOf(i));
  s.fileName = app.d().fileName;
  s.people = app.d().personCount;
  s.loaded = app.d().loaded;
  for (int16_t code : kEight) s.items.push_back(app.Enabled(code));
  // LogLines closes the log, so the state is taken once the commands under test have finished.
  s.log = app.LogLines();
  return s;
}

// The file named on the command line, opened after the title screen, and the
// same file picked in File > Open: the same messages, dataset, items and log.
TEST(OpenDatasetFile, OpensAsOpenDoesAfterItsPickList) {
  App byPick;
  WriteSample(byPick, "b.zr1", "Bo", 3);
  // Enter picks the only file; Esc leaves the timeline.
  byPick.term.Key(Enter).Key(Esc);
  zr::OpenDataset(byPick.context());

  App byName;
  WriteSample(byName, "b.zr1", "Bo", 3);
  // There is no pick list here, so the timeline's Esc is the only key needed.
  byName.term.Key(Esc);
  zr::OpenDatasetFile(byName.context(), "b.zr1");

  const OpenedState picked = StateOf(byPick);
  EXPECT_EQ(StateOf(byName), picked);
  // The comparison alone would also pass if both ways went wrong alike, so the expected values are
  // checked as well.
  EXPECT_EQ(picked.fileName, "b.zr1");
  EXPECT_EQ(picked.people, 3);
  EXPECT_EQ(picked.messages.at(0), " Reading file: b.zr1    ");
  EXPECT_EQ(picked.log, "After loading b" + kMemory);
  EXPECT_FALSE(byName.ui.screen().mouseCursorShown);
}

TEST(OpenDatasetFile, ARefusedFileIsRefusedAsOpenRefusesIt) {
  const std::string big = "700 -- Number of people in file\r\n0\r\n=== PEOPLE \r\n-1\r\nX\r\n";
  App byPick;
  byPick.dir.Write("big.zr1", big);
  // One key is enough, as the refusal returns without a timeline.
  byPick.term.Key(Enter);
  zr::OpenDataset(byPick.context());

  App byName;
  byName.dir.Write("big.zr1", big);
  zr::OpenDatasetFile(byName.context(), "big.zr1");

  const OpenedState picked = StateOf(byPick);
  EXPECT_EQ(StateOf(byName), picked);
  EXPECT_FALSE(picked.loaded);
  // Message 0 is the reading message and the refusal follows it directly.
  EXPECT_EQ(picked.messages.at(1), " Not opened: big.zr1 has 700 people (0 to 600)    ");
}

// The whole program with a file from the command line: the title screen
// first, then the file read and the timeline, then the menu with the items.
TEST(OpenDatasetFile, TheProgramOpensItsStartFileOnceTheTitleScreenIsLeft) {
  zrtest::TestApp app;
  WriteSample(app, "b.zr1", "Bo", 3);
  app.term.Key(Esc).Key(Esc).Type("Q");  // the title, the timeline, Quit
  std::vector<std::string> order;
  // Runs at the input reads and notes which screen was up. Comparing the whole list proves the
  // order and also that each of the two waited for a key only once.
  app.term.onWait = [&](const tk::Screen& s) {
    if (zrtest::ScreenContains(s, "Press any key")) order.push_back("title");
    if (zrtest::ScreenContains(s, "Section: People  Item: Bo1")) order.push_back("timeline");
  };
  EXPECT_EQ(zr::RunProgram(app.context(), "b.zr1"), 0);
  EXPECT_EQ(order, (std::vector<std::string>{"title", "timeline"}));
  EXPECT_EQ(app.dataset().fileName, "b.zr1");
  EXPECT_EQ(app.dataset().Person(3).name, "Bo3");
  for (int16_t code : kEight) EXPECT_TRUE(app.context().menu.IsEnabled(code)) << code;
  const std::string log = app.dir.Read("zr.log");
  // The line end in front of the text shows that the entry starts a line of its own.
  EXPECT_NE(log.find("\r\nAfter loading b  "), std::string::npos) << log;
}

}  // namespace

namespace {

// Looks through the screens recorded since the last ForgetHistory, so a question from an earlier
// command can still match unless the history is cleared.
bool SomeWaitShows(const tk::ScriptedTerminal& term, const std::string& text) {
  for (const tk::Screen& s : term.WaitScreens())
    if (zrtest::ScreenContains(s, text)) return true;
  return false;
}

// Opens data.zr1 (the only file) and changes the dataset in memory.
void OpenAndChange(App& app) {
  WriteSample(app, "data.zr1", "Ann");
  app.term.Key(Enter).Key(Esc);
  zr::OpenDataset(app.context());
  // In a helper a failed ASSERT leaves only the helper; the calling test goes on.
  ASSERT_TRUE(app.d().loaded);
  // The new name marks the changed dataset: finding "Unsaved" in a file proves that this state was
  // written.
  app.d().Person(1).name = "Unsaved";
  app.d().dirty = true;
  app.term.ForgetHistory();
}

// Another program rewrites the file: other bytes, a later modification time.
void ChangeBehindTheProgram(App& app, const std::string& name) {
  struct stat st {};
  // The old modification time is needed below, so it is read before the file is rewritten.
  ASSERT_EQ(::stat(name.c_str(), &st), 0);
  app.dir.Write(name, "changed by another program");
  // The first entry leaves the access time alone; the second moves the modification time five
  // seconds past the old one. The change can then be seen even if both writes fall within one tick
  // of the clock.
  const timespec times[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec + 5, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
}

}  // namespace

TEST(OpenCommand, AFileLargerThanAnyDatasetIsRefusedUnread) {
  App app;
  WriteSample(app, "a.zr1", "Ann");
  {
    // Creates an empty file; the block closes the stream before the size is set.
    std::ofstream big("big.zr1", std::ios::binary);
  }
  // 2 to the power of 30 bytes are the 1024 MB named in the message, far over the 16 MB limit.
  fs::resize_file("big.zr1", uintmax_t{1} << 30);  // sparse: no disk space, no time
  app.term.Key(Enter).Key(Esc);
  zr::OpenDataset(app.context());
  app.term.Key(Down).Key(Enter);
  zr::OpenDataset(app.context());
  zr::Dataset& d = app.d();
  // As with too many records, the dataset opened before is not kept.
  EXPECT_FALSE(d.loaded);
  EXPECT_EQ(d.personCount, 0);
  EXPECT_EQ(d.fileName, "");
  for (int16_t code : kEight) EXPECT_FALSE(app.Enabled(code)) << code;
  // The first two come from opening a.zr1, so index 3 is the refusal.
  ASSERT_EQ(app.term.Delays().size(), 4u);
  EXPECT_EQ(app.MessageOf(3), " Not opened: big.zr1 is 1024 MB (at most 16 MB)    ");
  EXPECT_EQ(app.term.Delays()[3].milliseconds, 2000);
}

// Asked to end while a slow file is read: the command gives up at once and
// the program ends as on a hangup.
TEST(OpenCommand, ARequestToEndDuringTheReadEndsLikeAHangup) {
  App app;
  // The function passed in tells the file system whether the program was asked to end; here the
  // answer is yes from the first time it is asked.
  zr::RealFileSystem ending([] { return true; });
  // A second context on the same screen and log, with its own dataset and menu. It needs a
  // start-up of its own, and so another Esc for the title.
  zr::AppContext ctx(app.ui, app.log, app.printer, ending, app.random);
  app.term.Key(Esc);  // the title screen
  zr::StartUp(ctx);
  WriteSample(app, "a.zr1", "Ann");
  // No key for a timeline is queued, since the command must not get that far.
  app.term.Key(Enter);
  EXPECT_THROW(zr::OpenDataset(ctx), tk::HangupRequested);
  EXPECT_FALSE(ctx.dataset.loaded);
  EXPECT_FALSE(ctx.dataset.dirty);
}

TEST(SaveCommand, AReadOnlyFileIsNotReplaced) {
  App app;
  OpenAndChange(app);
  const std::string before = app.dir.Read("data.zr1");
  ::chmod("data.zr1", 0444);
  // A second read-only file, for the WriteAs below.
  app.dir.Write("other.zr1", "read-only too");
  ::chmod("other.zr1", 0444);
  // The user agrees to replace the file, and the save is still refused because it is read-only.
  app.term.Type("y").Key(Enter);
  zr::StoreDataset(app.context(), zr::StoreAs::SameFile);
  app.term.Type("other").Key(Enter);
  zr::StoreDataset(app.context(), zr::StoreAs::NewName);
  ASSERT_EQ(app.term.Delays().size(), 2u);
  EXPECT_EQ(app.MessageOf(0), " Not saved: data.zr1 is read-only    ");
  EXPECT_EQ(app.MessageOf(1), " Not saved: other.zr1 is read-only    ");
  EXPECT_EQ(app.term.Delays()[0].milliseconds, 2000);
  EXPECT_EQ(app.dir.Read("data.zr1"), before);
  EXPECT_EQ(app.dir.Read("other.zr1"), "read-only too");
  EXPECT_TRUE(app.d().dirty);
  EXPECT_EQ(app.d().Person(1).name, "Unsaved");
  // The refused WriteAs did not take over the name other.zr1.
  EXPECT_EQ(app.d().fileName, "data.zr1");
}

TEST(SaveCommand, AFileChangedOnDiskIsReplacedOnlyWhenTheUserSaysSo) {
  App app;
  OpenAndChange(app);
  // Comes after the Open, so the file no longer matches what the program read.
  ChangeBehindTheProgram(app, "data.zr1");

  // N: nothing written, the dataset and dirty kept.
  app.term.Type("y").Key(Enter);  // Replace existing file?
  app.term.Type("n").Key(Enter);  // File changed on disk?
  zr::StoreDataset(app.context(), zr::StoreAs::SameFile);
  EXPECT_TRUE(SomeWaitShows(app.term, "File changed on disk. Replace it? (Y/N)"));
  ASSERT_EQ(app.term.Delays().size(), 1u);
  EXPECT_EQ(app.MessageOf(0), " Not saved: data.zr1 changed on disk    ");
  EXPECT_EQ(app.dir.Read("data.zr1"), "changed by another program");
  EXPECT_TRUE(app.d().dirty);
  EXPECT_EQ(app.d().Person(1).name, "Unsaved");

  // WriteAs under the same name asks too.
  app.term.ForgetHistory();
  // WriteAs does not ask the usual replace question, but the check for a change on disk applies to
  // it too.
  app.term.Key(Esc);              // the name prompt: keep the current name
  app.term.Type("n").Key(Enter);  // File changed on disk?
  zr::StoreDataset(app.context(), zr::StoreAs::NewName);
  EXPECT_TRUE(SomeWaitShows(app.term, "File changed on disk. Replace it? (Y/N)"));
  EXPECT_EQ(app.dir.Read("data.zr1"), "changed by another program");

  // Y: written.
  app.term.ForgetHistory();
  // The first y agrees to the usual question, the second to replacing the changed file.
  app.term.Type("y").Key(Enter).Type("y").Key(Enter);
  zr::StoreDataset(app.context(), zr::StoreAs::SameFile);
  EXPECT_FALSE(app.d().dirty);
  EXPECT_NE(app.dir.Read("data.zr1").find("Unsaved"), std::string::npos);

  // The file is now as the program left it: the next Save asks only the usual question.
  app.term.ForgetHistory();
  // Set by hand, so that the check at the end shows a second save went through.
  app.d().dirty = true;
  app.term.Type("y").Key(Enter);
  zr::StoreDataset(app.context(), zr::StoreAs::SameFile);
  EXPECT_FALSE(SomeWaitShows(app.term, "File changed on disk"));
  EXPECT_FALSE(app.d().dirty);
  EXPECT_EQ(app.term.PendingInputs(), 0u);
}

// No question where nothing changed, where the file has gone, or for a
// file the program has not read or written.
TEST(SaveCommand, OnlyAChangeBehindTheProgramsBackAsks) {
  struct Case {
    const char* what;
    // Runs after the dataset is opened and changed and before the Save under test.
    std::function<void(App&)> between;
  };
  const Case cases[] = {
      {"nothing changed", [](App&) {}},
      {"the file was removed", [](App&) { fs::remove("data.zr1"); }},
      {"WriteAs gave another name",
       [](App& app) {
         // From here on copy.zr1 is the dataset's file, and its state on disk is the one that
         // counts.
         app.term.Type("copy").Key(Enter);
         zr::StoreDataset(app.context(), zr::StoreAs::NewName);
         ChangeBehindTheProgram(app, "data.zr1");  // no longer the dataset's file
         // The WriteAs cleared the flag, so it is set again for the Save to clear.
         app.d().dirty = true;
       }},
  };
  for (const Case& c : cases) {
    // Adds the case's name to the failures reported below.
    SCOPED_TRACE(c.what);
    App app;
    OpenAndChange(app);
    c.between(app);
    // A single y for the usual question, which comes even where the file was removed; a second
    // question would find no key queued.
    app.term.Type("y").Key(Enter);
    zr::StoreDataset(app.context(), zr::StoreAs::SameFile);
    EXPECT_FALSE(SomeWaitShows(app.term, "File changed on disk"));
    EXPECT_FALSE(app.d().dirty);
    EXPECT_EQ(app.term.PendingInputs(), 0u);
    // Read under the dataset's present name: copy.zr1 in the last case, data.zr1 in the others,
    // where a removed file has been written anew.
    EXPECT_NE(app.dir.Read(app.d().fileName).find("Unsaved"), std::string::npos);
  }
}
