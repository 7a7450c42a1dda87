// Plumbo's entry: one copy per user. A second copy asks the first to come to
// the front and ends with exit code 0, opening no window and leaving the
// settings file alone. The program reads no arguments.
#include <cstdio>

#include "platform/Errors.h"
#include "platform/Forms.h"
#include "platform/SdlBackend.h"
#include "platform/System.h"
#include "storage/SettingsFile.h"
#include "window/Program.h"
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
  RunPlumbo(SettingsPath(GetExePath()));
  return 0;
}
