/*
 * Finds the user's base directories for data and cache, and makes single directories. Both lookups
 * go through XdgBaseDir, which tries the XDG value, then the home value, then the password
 * database, and gives "" when none is absolute.
 */
#include "platform/os/UserData.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/os/Streams.h"

namespace {
// The base directory rules accept only absolute paths; anything else is as if unset.
bool Usable(const char* path) { return path && path[0] == '/'; }

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// $XDG_<kind>_HOME when usable, else <home>/<underHome>.
std::string XdgBaseDir(const char* xdgValue, const char* home, const std::function<std::string()>& passwdHome,
                       const char* underHome) {
  if (Usable(xdgValue)) return WithoutTrailingSlashes(xdgValue);
  std::string base;
  if (Usable(home)) {
    base = home;
  } else {
    // Called only now, so the database is not searched when a variable suffices.
    base = passwdHome();
    if (!Usable(base.c_str())) return "";
  }
  return JoinPath(WithoutTrailingSlashes(base), underHome);
}

std::string PasswdHome() {
  std::vector<char> buf(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives result 0 and a null found. pw_dir points into buf, so it is
  // returned as a copy.
  if (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_dir) return "";
  return found->pw_dir;
}
}  // namespace

std::string UserDataDir(const char* xdgDataHome, const char* home,
                        const std::function<std::string()>& passwdHome) {
  return XdgBaseDir(xdgDataHome, home, passwdHome, ".local/share");
}

std::string UserDataDir() { return UserDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), PasswdHome); }

std::string UserCacheDir(const char* xdgCacheHome, const char* home) {
  return XdgBaseDir(xdgCacheHome, home, PasswdHome, ".cache");
}

std::string PasswdHomeDir() { return PasswdHome(); }

std::error_code MakeDirectory(const std::string& dir) {
  // Makes the last part only: a missing parent or a name already taken comes back as an error.
  return ::mkdir(dir.c_str(), 0700) == 0 ? std::error_code() : std::error_code(errno, std::generic_category());
}

const char* const UserDataFolderName = "plumbo";
