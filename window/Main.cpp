// Plumbo's entry: one copy per user. A second copy asks the first to come to
// the front and ends with exit code 0, opening no window and leaving the
// settings file alone. The program reads no arguments.
#include <cstdio>

#include "platform/Errors.h"
#include "platform/Forms.h"
#include "platform/SdlBackend.h"
#include "platform/System.h"
#include "window/Program.h"
#include "window/SettingsPlace.h"
#include "window/SingleInstance.h"

int main() {
  if (!InstanceGuard().Acquire()) {
    InstanceGuard().SendRestoreRequest();
    return 0;
  }
  std::unique_ptr<TBackend> backend;
  try {
    backend = CreateSdlBackend();
  } catch (const Exception& e) {
    std::fprintf(stderr, "plumbo: %s\n", e.what());
    return 1;
  }
  TApplication application(*backend);
  // The build chooses: beside the executable, or in the player's data folder
  // for a game installed for the whole system.
  RunPlumbo(ChooseSettingsPath(PLUMBO_SETTINGS_IN_USER_DATA));
  return 0;
}
