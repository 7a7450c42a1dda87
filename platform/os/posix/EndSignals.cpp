#include "platform/os/EndSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace {
// A pipe to ourselves: the handler writes a byte, so a wait that began just
// before the signal still wakes.
int Pipe[2] = {-1, -1};
volatile sig_atomic_t Pending = 0;

void OnEndSignal(int) {
  const int saved = errno;
  Pending = 1;
  if (Pipe[1] >= 0) (void)!::write(Pipe[1], "q", 1);
  errno = saved;
}
}  // namespace

void CatchEndSignals() {
  // A closed reader of standard error (a terminal or log gone at logout) must
  // not end the game in the middle of its last save.
  ::signal(SIGPIPE, SIG_IGN);
  if (Pipe[0] < 0 && ::pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0) Pipe[0] = Pipe[1] = -1;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = OnEndSignal;
    ::sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(sig, &sa, nullptr);
  }
}

int EndSignalFd() { return Pipe[0]; }

bool TakeEndSignal() {
  if (!Pending) return false;
  Pending = 0;
  char drain[64];
  while (Pipe[0] >= 0 && ::read(Pipe[0], drain, sizeof drain) > 0) {
  }
  return true;
}
