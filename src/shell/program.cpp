#include "shell/program.h"

#include <string>

#include "dataset/file_commands.h"
#include "dataset/io_error.h"
#include "entry/category_editor.h"
#include "entry/event_entry.h"
#include "entry/person_entry.h"
#include "quiz/quiz.h"
#include "reports/print_report.h"
#include "selection/select_commands.h"
#include "shell/command_codes.h"
#include "shell/info_screens.h"
#include "shell/log.h"
#include "shell/menu_ops.h"
#include "shell/menu_tree.h"
#include "shell/message.h"
#include "timeline/color_schemes.h"
#include "timeline/timeline_viewer.h"

namespace zr {

void StartUp(AppContext& ctx) {
  ctx.shell.messageSeconds = 1;
  ctx.dataset.loaded = false;
  ctx.dataset.dirty = false;

  ctx.shell.savedTextAttr = 0x07;
  ctx.ui.cells().Fill(tk::Cell{' ', kDesktopAttr});

  if (const int status = BuildMenuTree(ctx.menu); status != 0)
    throw ProgramExit{1, "Error initializing menu: " + std::to_string(status)};

  ctx.log.OpenLog();

  // The help line is the screen's last row; it needs a screen of 25 rows.
  if (ctx.ui.cells().Rows() < tk::kScreenRows)
    throw ProgramExit{1, "Error initializing help line: 1"};
  ctx.menu.SetHelpHook([&ctx](std::string_view help) { DrawHelpLine(ctx, help); });

  ctx.shell.windowOptions = WindowOptions{true, true, true};
  EnableMouse(ctx, 3);
  for (int16_t c : {code::Save, code::WriteAs, code::People, code::Event, code::Display, code::Play,
                    code::Select, code::Reports})
    DisableItem(ctx, c);

  DrawHelpLine(ctx, "");
  RedrawMenu(ctx);
  ShowTitleScreen(ctx);

  ctx.dataset.peopleOrMode = true;
  ctx.dataset.eventsOrMode = true;
  ctx.shell.peopleColorScheme = code::ColorFactions;
  ctx.shell.eventColorScheme = code::ColorGroup;
}

void Dispatch(AppContext& ctx, int16_t c) {
  switch (c) {
    case code::Open: OpenDataset(ctx); break;
    case code::New: NewDataset(ctx); break;
    case code::Save:
    case code::WriteAs: StoreDataset(ctx, ctx.menu.LastChosen()); break;
    case code::About: ShowAbout(ctx); break;
    case code::PersonAdd:
    case code::PersonEdit:
    case code::PersonDelete: PersonEntryCommand(ctx, c); break;
    case code::EventAdd:
    case code::EventEdit:
    case code::EventDelete: EventEntryCommand(ctx, c); break;
    case code::EditFactions:
    case code::EditVocations:
    case code::EditGroups:
    case code::EditNations: CategoryEditCommand(ctx, c); break;
    case code::ColorFactions:
    case code::ColorVocations: SetColorScheme(ctx, c, kPersonKind); break;
    case code::ColorGroup:
    case code::ColorNation1:
    case code::ColorNation2: SetColorScheme(ctx, c, kEventKind); break;
    case code::SelectAll:
    case code::SelectPeople:
    case code::SelectEvents:
    case code::SelectGroups:
    case code::SelectFactions:
    case code::SelectNations:
    case code::SelectVocations:
    case code::ToggleFV:
    case code::ToggleGN: SelectCommand(ctx, c); break;
    case code::ReportFactions:
    case code::ReportAll:
    case code::ReportAges:
    case code::ReportGroups:
    case code::ReportNations:
    case code::ReportVocations:
    case code::ReportPeople:
    case code::ReportEvents:
    case code::ChartPeople:
    case code::ChartEvents: PrintReport(ctx, c); break;
    case code::Display: ShowTimeline(ctx); break;
    case code::Play: PlayQuiz(ctx); break;
    default: break;
  }
}

bool ConfirmQuit(AppContext& ctx) {
  if (!ctx.dataset.dirty) return true;
  ShowMessage(ctx, "File changed --- quit anyway?", -1);
  if (ctx.shell.answerYes) return true;
  ShowMessage(ctx, "Use Save option under File", ctx.shell.messageSeconds);
  return false;
}

void EndProgram(AppContext& ctx) {
  HideMenuAndHelpLine(ctx);
  HideMouse(ctx);
  ctx.ui.HideCursor();
  ctx.ui.cells().Fill(tk::Cell{' ', static_cast<uint8_t>(ctx.shell.savedTextAttr & 0x0F)});
  ctx.ui.Show();
  ctx.log.CloseLog();
}

int RunProgram(AppContext& ctx) {
  StartUp(ctx);
  for (;;) {
    if (ctx.beforeMenu) ctx.beforeMenu();
    const auto chosen = ctx.menu.Run(ctx.ui);
    if (!chosen) continue;  // the menu was left: only Quit ends the program
    if (*chosen == code::Quit) {
      if (ConfirmQuit(ctx)) break;
      continue;
    }
    Dispatch(ctx, *chosen);
  }
  EndProgram(ctx);
  return 0;
}

}  // namespace zr
