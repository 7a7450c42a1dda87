#pragma once
// Where a game installed for the whole system keeps what it writes: a folder of
// its own in the player's data folder of the XDG base directory rules
// ($XDG_DATA_HOME, or ~/.local/share when that is unset, empty or relative).
// On Windows the player's data folder is %APPDATA%, the cache folder
// %LOCALAPPDATA% and the home the user's profile, whatever the arguments say.
#include <functional>
#include <string>
#include <system_error>

// The game's own folder in the player's data folder: "plumbo" on Linux,
// "Plumbo" in %APPDATA% on Windows.
extern const char* const UserDataFolderName;

// The rule on given values, so it can be checked without touching the process
// environment. xdgDataHome and home as the environment holds them (nullptr when
// unset); passwdHome is asked only when HOME is of no use. "" when no home is
// found at all.
std::string UserDataDir(const char* xdgDataHome, const char* home,
                        const std::function<std::string()>& passwdHome);
// The same for this process: its environment and its user's password entry.
std::string UserDataDir();
// The player's cache folder by the same rules: $XDG_CACHE_HOME, else ~/.cache,
// with the home from HOME or else the password database ("" without a home).
std::string UserCacheDir(const char* xdgCacheHome, const char* home);
// This user's home folder as the password database has it ("" for none): the
// same for every process of the user, whatever its environment.
std::string PasswdHomeDir();

// Makes dir and every missing folder above it, each new one with mode 0700
// (existing ones are left as they are). True when dir is a folder afterwards;
// otherwise `error` says why.
bool ForceDirectories(const std::string& dir, std::error_code& error);
inline bool ForceDirectories(const std::string& dir) {
  std::error_code ignored;
  return ForceDirectories(dir, ignored);
}
// The system's part of it: one new folder, the user's alone (mode 0700; on
// Windows the access rules of the folder above). file_exists when something
// is there already.
std::error_code MakeDirectory(const std::string& dir);
