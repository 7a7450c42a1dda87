// Plumbo's entry: one copy per user. A second copy asks the first to come to
// the front and ends with exit code 0, opening no window and leaving the
// settings file alone. An option (--version, --help) is answered before any
// of that, with no display needed. On Windows it is a desktop program: main
// is its entry all the same.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/Backends.h"
#include "platform/os/Errors.h"
#include "platform/ui/Forms.h"
#include "platform/os/System.h"
#include "window/CommandLine.h"
#include "window/Program.h"
#include "window/SettingsPlace.h"
#include "window/SingleInstance.h"

namespace {
void ShowOnOwnDisplay(const std::string& note) {
  try {
    const std::unique_ptr<TBackend> backend = CreateBackend<TBackendKind::Display>();
    TApplication application(*backend);
    ShowSecondCopyNote(note);
  } catch (const Exception&) {
    // No display to show it on: the line on standard error is all there is.
  }
}
}  // namespace

int main(int argc, char** argv) {
  OpenStandardStreams();
  if (argc > 1) {
    const TCommandLineAnswer answer =
        AnswerCommandLine(std::vector<std::string>(argv + 1, argv + argc), ExecutableVersion(),
                          ChooseSettingsPath(PLUMBO_SETTINGS_IN_USER_DATA, false));
    std::fputs(answer.Out.c_str(), stdout);
    std::fputs(answer.Err.c_str(), stderr);
    if (!answer.Play) return std::fflush(stdout) == 0 && !std::ferror(stdout) ? answer.ExitCode : 1;
  }
  TInstanceGuard& guard = InstanceGuard();
  if (!guard.Acquire()) {
    const TRestoreAnswer answer = guard.SendRestoreRequest();
    if (answer.Kind != TRestoreAnswer::NowFirst) {
      const std::string display = DisplayName();
      const std::string note = SecondCopyNote(answer, display);
      if (!note.empty()) std::fprintf(stderr, "plumbo: %s\n", note.c_str());
      // Where the player does not see standard error, or started the game on
      // another display (a menu there), the note shows in a box as well.
      const bool boxToo = !note.empty() && (!StandardErrorSeen() || RunsElsewhere(answer, display));
      if (boxToo) ShowOnOwnDisplay(note);
      return 0;
    }
  }
  if (!guard.Place().Problem.empty()) std::fprintf(stderr, "plumbo: %s\n", guard.Place().Problem.c_str());
  std::unique_ptr<TBackend> backend;
  try {
    backend = CreateBackend<TBackendKind::Display>();
  } catch (const Exception& e) {
    ConsoleError(e);
    return 1;
  }
  TApplication application(*backend);
  // The build chooses: beside the executable, or in the player's data folder
  // for a game installed for the whole system.
  return RunPlumbo(ChooseSettingsPath(PLUMBO_SETTINGS_IN_USER_DATA));
}
