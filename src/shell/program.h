// Start-up, the main loop with its dispatch of command codes, and Quit.
#pragma once
#include <cstdint>
#include <string>

#include "app/app_context.h"

namespace zr {

// Runs the program from start-up to Quit and returns the exit code. Fatal
// errors leave it as RuntimeError or ProgramExit. A `startFile` (from the
// command line) is opened as File > Open would, once the title screen is left.
// With `study`, the file is read as Open reads it, but a study session on it
// takes the place of the timeline and the menu, and the program ends with
// the session (ProgramExit 1 when no session could be held).
int RunProgram(AppContext& ctx, const std::string& startFile = {}, bool study = false);

// The steps of start-up before the title screen; throws ProgramExit (code 1)
// when the menu or the help line cannot be made.
void StartUp(AppContext& ctx);
// Hands one command code to the command the command table gives it; codes
// without a command are ignored.
void Dispatch(AppContext& ctx, int16_t code);
// Quit: true when the program may end (asking first when the dataset changed);
// the Quit command of the table ends the main loop with it.
bool ConfirmQuit(AppContext& ctx);
// Erases the menu and help line, hides the mouse, clears the screen to the
// saved text attribute and closes the log.
void EndProgram(AppContext& ctx);

}  // namespace zr
