// What the game asks of Windows besides files: its own path and version, the
// system's words for an error, and Ctrl+C or Ctrl+Break as an end request the
// message loop can wait on.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/os/EndSignals.h"
#include "platform/os/System.h"
#include "platform/os/win32/EndSignalEvent.h"

namespace {

TEST(Win32System, ExePathIsThisProgramInFull) {
  const std::string exe = GetExePath();
  ASSERT_GE(exe.size(), 3u);
  EXPECT_EQ(exe.substr(1, 2), ":\\") << exe;
  EXPECT_EQ(exe.substr(exe.size() - std::string("\\win32_tests.exe").size()), "\\win32_tests.exe") << exe;
}

TEST(Win32System, VersionComesFromTheVersionResource) {
  // This program carries a version resource of its own, 9.8.7.6 (see
  // TestVersion.rc), which is not the game's: the number read is the resource's.
  EXPECT_EQ(ExecutableVersion(), "9.8.7.6");
}

// The console's end requests. The handler runs on a thread the system makes;
// the loop waits on the event and takes the request once.
class Win32EndSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    CatchEndSignals();
    ASSERT_NE(EndSignalEvent(), nullptr);
    TakeEndSignal();  // nothing left over from another test
  }
  static bool Signalled(DWORD ms) { return ::WaitForSingleObject(EndSignalEvent(), ms) == WAIT_OBJECT_0; }
};

TEST_F(Win32EndSignals, NothingPendingAtFirst) {
  EXPECT_FALSE(Signalled(0));
  EXPECT_FALSE(TakeEndSignal());
  EXPECT_EQ(EndSignalFd(), -1);
}

TEST_F(Win32EndSignals, CtrlBreakWakesTheWaitAndIsTakenOnce) {
  // A console to send it through: the test's own when it runs without one.
  // (Wine's consoles without a terminal do not pass it on: there the real
  // Ctrl+C is checked by end_signal.sh, a SIGINT that wine turns into one.)
  ::AllocConsole();
  if (!::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0))
    GTEST_SKIP() << "this console passes no Ctrl+Break on (error " << ::GetLastError() << ")";
  ASSERT_TRUE(Signalled(5000)) << "the handler did not run";
  // The process is still here: the request was handled, not the default end.
  EXPECT_TRUE(TakeEndSignal());
  EXPECT_FALSE(Signalled(0));
  EXPECT_FALSE(TakeEndSignal());
}

}  // namespace
