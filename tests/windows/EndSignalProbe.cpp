// Waits for one console end request, as the game's message loop does:
//   end_signal_probe       prints "ready", then "taken" and exits 0 once a
//                          Ctrl+C came and was taken; exit code 1 after 20 s
// The process must live on after the request: the handler handles it.
#include <windows.h>

#include <cstdio>

#include "platform/os/EndSignals.h"
#include "platform/os/win32/EndSignalEvent.h"

int main() {
  CatchEndSignals();
  std::printf("ready\n");
  std::fflush(stdout);
  if (::WaitForSingleObject(EndSignalEvent(), 20000) != WAIT_OBJECT_0 || !TakeEndSignal()) return 1;
  // Taken once: the event is reset and nothing more is pending.
  if (::WaitForSingleObject(EndSignalEvent(), 0) == WAIT_OBJECT_0 || TakeEndSignal()) return 2;
  EndSignalSaved();
  std::printf("taken\n");
  return 0;
}
