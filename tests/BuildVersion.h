#pragma once
// The version a build of this tree must show, worked out from git itself: the
// base version 1.1.0 and the number of commits up to HEAD, or 1.1.0.0 where
// the tree has no history of its own (a source tarball). A test run after a
// new commit therefore also checks that the build took the new version.
#include <cstdio>
#include <filesystem>
#include <string>

// Under wine there is no git to ask: the Windows test build passes the
// version its configure step derived (PLUMBO_EXPECTED_VERSION) instead.
#if !defined(PLUMBO_SOURCE_DIR) && !defined(PLUMBO_EXPECTED_VERSION)
#error "the tests need PLUMBO_SOURCE_DIR, the tree they were configured from"
#endif

namespace build_version {

#ifdef PLUMBO_EXPECTED_VERSION
inline std::string Expected() { return PLUMBO_EXPECTED_VERSION; }
#else

// The first line a shell command prints, "" when it fails.
inline std::string FirstLine(const std::string& command) {
  FILE* p = popen(command.c_str(), "r");
  if (!p) return "";
  std::string line;
  for (int c; (c = std::fgetc(p)) != EOF && c != '\n';) line += char(c);
  return pclose(p) == 0 ? line : "";
}

inline std::string Expected() {
  const std::string git = std::string("git -C '") + PLUMBO_SOURCE_DIR + "' ";
  const std::string top = FirstLine(git + "rev-parse --show-toplevel 2>/dev/null");
  std::error_code ec;
  const bool own = !top.empty() && std::filesystem::equivalent(top, PLUMBO_SOURCE_DIR, ec);
  return "1.1.0." + (own ? FirstLine(git + "rev-list --count HEAD") : std::string("0"));
}
#endif

}  // namespace build_version
