#include "platform/os/EndSignals.h"

#include <atomic>

#include "platform/os/win32/EndSignalEvent.h"
#include "platform/os/win32/Wide.h"

namespace {

HANDLE Requested = nullptr;  // manual reset: set while a request is pending
HANDLE Saved = nullptr;      // manual reset: set once the loop has saved
std::atomic<bool> Pending{false};

// How long a closing console's handler waits for the save: the system ends
// the process itself some 5 seconds after the close (and at once when the
// handler returns), so waiting longer gains nothing.
constexpr DWORD CloseWaitMs = 4500;

// Runs on a thread of its own, which the system makes for each event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      Pending = true;
      ::SetEvent(Requested);
      return TRUE;  // handled: the loop ends the game the ordinary way
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The process dies when this returns: first the loop must save.
      Pending = true;
      ::SetEvent(Requested);
      ::WaitForSingleObject(Saved, CloseWaitMs);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void CatchEndSignals() {
  if (Requested) return;
  Requested = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  Saved = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

int EndSignalFd() { return -1; }  // Windows waits on EndSignalEvent() instead

bool TakeEndSignal() {
  // Reset first: a request that comes meanwhile sets the event again, and is
  // either taken now or at the next wake.
  if (Requested) ::ResetEvent(Requested);
  return Pending.exchange(false);
}

void* EndSignalEvent() { return Requested; }

void EndSignalSaved() {
  if (Saved) ::SetEvent(Saved);
}
