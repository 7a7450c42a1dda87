// SIGTERM, SIGINT and SIGHUP become one pending request to end, which wakes a
// wait on its descriptor; a signal the parent ignored (nohup) stays ignored.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/os/EndSignals.h"
#include "platform/os/System.h"

namespace {

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1;
}

void (*Disposition(int sig))(int) {
  struct sigaction sa {};
  ::sigaction(sig, nullptr, &sa);
  return sa.sa_handler;
}

TEST(EndSignals, EachEndSignalIsOneRequestAndWakesTheWait) {
  ::signal(SIGHUP, SIG_DFL);
  ::signal(SIGTERM, SIG_DFL);
  ::signal(SIGINT, SIG_DFL);
  CatchEndSignals();
  ASSERT_GE(EndSignalFd(), 0);
  EXPECT_FALSE(TakeEndSignal());
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    ASSERT_EQ(::raise(sig), 0);  // would end the test program were it not caught
    EXPECT_TRUE(Readable(EndSignalFd()));
    EXPECT_TRUE(TakeEndSignal());
    EXPECT_FALSE(TakeEndSignal());
    EXPECT_FALSE(Readable(EndSignalFd()));
  }
  // Two at once are one request.
  ::raise(SIGHUP);
  ::raise(SIGTERM);
  EXPECT_TRUE(TakeEndSignal());
  EXPECT_FALSE(TakeEndSignal());
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) ::signal(sig, SIG_DFL);
}

TEST(EndSignals, SignalIgnoredByTheParentStaysIgnored) {
  ::signal(SIGHUP, SIG_IGN);
  ::signal(SIGTERM, SIG_DFL);
  CatchEndSignals();
  EXPECT_EQ(Disposition(SIGHUP), SIG_IGN);
  EXPECT_NE(Disposition(SIGTERM), SIG_DFL);
  EXPECT_NE(Disposition(SIGTERM), SIG_IGN);
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) ::signal(sig, SIG_DFL);
  TakeEndSignal();
}

// Started with some of standard input, output and error closed: each is
// opened on /dev/null, so a file the game opens next (its signal pipe here)
// takes a number above them, and a message for standard error goes nowhere
// instead of into it. In a child, which may close its own.
TEST(StandardStreams, ClosedOnesAreOpenedOnDevNull) {
  struct stat null {};
  ASSERT_EQ(::stat("/dev/null", &null), 0);
  const std::vector<std::vector<int>> cases = {{0, 1, 2}, {2}, {0}, {1, 2}};
  for (const auto& closed : cases) {
    SCOPED_TRACE(::testing::PrintToString(closed));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int fd : closed) ::close(fd);
      OpenStandardStreams();
      for (int fd : closed) {
        struct stat st {};
        if (::fstat(fd, &st) != 0) ::_exit(10 + fd);
        if (st.st_rdev != null.st_rdev || !S_ISCHR(st.st_mode)) ::_exit(20 + fd);
      }
      int pipe[2];
      if (::pipe(pipe) != 0 || pipe[0] < 3 || pipe[1] < 3) ::_exit(30);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 1x: not open; 2x: open on something else; 30: a new file took a standard number.
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

}  // namespace
