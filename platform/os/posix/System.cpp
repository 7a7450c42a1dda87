/*
 * Supplies process-level services on POSIX: usable standard streams, the executable's path, and
 * texts from the build and the environment. OpenStandardStreams belongs before other opens, or a
 * file could get number 1 or 2 and receive the program's output.
 */
#include "platform/os/System.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>


#ifndef PLUMBO_VERSION
#define PLUMBO_VERSION ""
#endif

void OpenStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    // Only EBADF means the number is closed.
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number: this one, as those below it are open by now.
    const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    // The numbers differ when an earlier open failed and left a lower one free.
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
}

std::string GetExePath() {
  char buf[4096];
  // readlink writes no terminating null, so the length comes from its result.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, std::size_t(n)) : std::string();
}

std::string ExecutableVersion() { return PLUMBO_VERSION; }

std::string DisplayName() {
  const char* display = std::getenv("DISPLAY");
  return display ? display : "";
}

bool StandardErrorSeen() { return true; }

std::string EnvironmentHelp() {
  return "  DISPLAY          the X display to open\n"
         "  PLUMBO_SCALE     the windows' scale, a whole number from 1 to 8\n"
         "                   (by default from the Xft.dpi resource: 2 at 192 dpi)\n"
         "  XDG_DATA_HOME, HOME\n"
         "                   where the installed game keeps its settings file\n"
         "  XDG_RUNTIME_DIR, XDG_CACHE_HOME\n"
         "                   where the lock that keeps one copy per user lives\n";
}

void WriteStandardError(const std::string& lines) { std::fputs(lines.c_str(), stderr); }
