/*
 * Finds the running executable's path through /proc, hands out the build's version and prints
 * errors to stderr as UTF-8.
 */
#include "platform/System.h"

#include <unistd.h>

#include <cstdio>

#include "platform/Codepage.h"

#ifndef PLUMBO_VERSION
#define PLUMBO_VERSION ""
#endif

std::string GetExePath() {
  char buf[4096];
  // readlink adds no terminating zero, so its count sets the length.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, std::size_t(n)) : std::string();
}

std::string ExecutableVersion() { return PLUMBO_VERSION; }

void ConsoleError(const std::string& message) {
  std::fprintf(stderr, "plumbo: %s\n", Cp1252ToUtf8(message).c_str());
}
