#include "shell/program.h"

#include <string>

#include "app/log.h"
#include "app/menu_ops.h"
#include "app/message.h"
#include "dataset/io_error.h"
#include "files/file_commands.h"
#include "shell/command_table.h"
#include "shell/info_screens.h"
#include "study/clock.h"
#include "study/study_session.h"

namespace zr {
namespace {

// The text attribute in force when the program starts (light grey on black),
// put back on the whole screen at the end.
constexpr uint8_t kSavedTextAttr = 0x07;

}  // namespace

void StartUp(AppContext& ctx) {
  ctx.shell.messageSeconds = 1;
  ctx.dataset.loaded = false;
  ctx.dataset.dirty = false;

  ctx.ui.cells().Fill(tk::Cell{' ', kDesktopAttr});

  if (const int status = BuildMenuTree(ctx.menu); status != 0)
    throw ProgramExit{1, "Error initializing menu: " + std::to_string(status)};

  ctx.log.OpenLog();

  // The help line is the screen's last row; it needs a screen of 25 rows.
  if (ctx.ui.cells().Rows() < tk::kScreenRows)
    throw ProgramExit{1, "Error initializing help line: 1"};
  ctx.menu.SetHelpHook([&ctx](std::string_view help) { DrawHelpLine(ctx, help); });

  ctx.shell.windowOptions = WindowOptions{true, true, true};
  EnableMouse(ctx, tk::MouseContext::Menus);
  ctx.shell.datasetItems = DatasetItemNeeds();
  DisableDatasetItems(ctx);

  DrawHelpLine(ctx, "");
  RedrawMenu(ctx);
  ShowTitleScreen(ctx);

  ctx.dataset.peopleOrMode = true;
  ctx.dataset.eventsOrMode = true;
  ctx.colorSchemes = ColorSchemes{};
}

void Dispatch(AppContext& ctx, int16_t c) {
  if (const CommandRow* row = FindCommand(c); row && row->run) row->run(ctx, *row);
}

bool ConfirmQuit(AppContext& ctx) { return MayDropChanges(ctx, "File changed --- quit anyway?"); }

void EndProgram(AppContext& ctx) {
  HideMenuAndHelpLine(ctx);
  HideMouse(ctx);
  ctx.ui.HideCursor();
  ctx.ui.cells().Fill(tk::Cell{' ', static_cast<uint8_t>(kSavedTextAttr & 0x0F)});
  ctx.ui.Show();
  ctx.log.CloseLog();
}

namespace {

// The session of --study, right after the title screen.
int StudyAndEnd(AppContext& ctx, const std::string& file) {
  OpenDatasetFile(ctx, file, false);
  const std::string refused = ctx.dataset.loaded ? ctx.studySession(ctx) : file + ": not opened";
  EndProgram(ctx);
  if (!refused.empty()) throw ProgramExit{1, refused, true};
  return 0;
}

}  // namespace

int RunProgram(AppContext& ctx, const std::string& startFile, bool study) {
  if (!ctx.studySession) {
    ctx.studySession = [](AppContext& c) {
      const study::SystemClock clock;
      return study::RunStudySession(c, clock);
    };
  }
  StartUp(ctx);
  if (study) return StudyAndEnd(ctx, startFile);
  if (!startFile.empty()) OpenDatasetFile(ctx, startFile);
  ctx.shell.quitConfirmed = false;
  while (!ctx.shell.quitConfirmed) {
    if (ctx.beforeMenu) ctx.beforeMenu();
    // Leaving the menu (Esc) chooses nothing: only Quit ends the program.
    if (const auto chosen = ctx.menu.Run(ctx.ui)) Dispatch(ctx, *chosen);
  }
  EndProgram(ctx);
  return 0;
}

}  // namespace zr
