// SIGTERM, SIGINT and SIGHUP become one pending request to end, which wakes a
// wait on its descriptor; a signal the parent ignored (nohup) stays ignored.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include "platform/EndSignals.h"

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

}  // namespace
