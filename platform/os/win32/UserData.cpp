#include "platform/os/UserData.h"

#include <shlobj.h>

#include <cstdlib>
#include <vector>

#include "platform/os/Streams.h"
#include "platform/os/win32/Wide.h"

namespace {

// A known folder of this user ("" when the system has none).
std::string KnownFolder(REFKNOWNFOLDERID id) {
  wchar_t* path = nullptr;
  std::string found;
  if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path) found = Narrow(path);
  ::CoTaskMemFree(path);
  return found;
}

// An environment variable in full (the C runtime's copy is in the ANSI code page).
std::string EnvVar(const wchar_t* name) {
  const DWORD n = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (n == 0) return {};
  std::wstring value(n, L'\0');
  const DWORD got = ::GetEnvironmentVariableW(name, value.data(), n);
  value.resize(got < n ? got : 0);
  return Narrow(value);
}

bool Absolute(const std::string& path) {
  return (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) ||
         (path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/'));
}

// %APPDATA% as the environment has it when absolute (so a test can point it
// elsewhere), else the Roaming folder the system knows.
std::string RoamingAppData() {
  const std::string env = EnvVar(L"APPDATA");
  return Absolute(env) ? env : KnownFolder(FOLDERID_RoamingAppData);
}

}  // namespace

// On Windows there are no XDG folders: the player's data folder is %APPDATA%
// (the Roaming folder), whatever the other arguments say.
std::string UserDataDir(const char*, const char*, const std::function<std::string()>&) { return RoamingAppData(); }

std::string UserDataDir() { return RoamingAppData(); }

std::string UserCacheDir(const char*, const char*) {
  const std::string env = EnvVar(L"LOCALAPPDATA");
  return Absolute(env) ? env : KnownFolder(FOLDERID_LocalAppData);
}

std::string PasswdHomeDir() { return KnownFolder(FOLDERID_Profile); }

std::error_code MakeDirectory(const std::string& dir) {
  // The folder inherits the access rules of the one above: under the
  // player's profile, theirs alone.
  return ::CreateDirectoryW(Widen(dir).c_str(), nullptr) ? std::error_code() : LastWin32Error();
}

const char* const UserDataFolderName = "Plumbo";
