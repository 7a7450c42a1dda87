#include "platform/os/Streams.h"

#include <algorithm>
#include <cstring>

#include "platform/os/Codepage.h"
#include "platform/os/Errors.h"
#include "platform/os/win32/LongPath.h"
#include "platform/os/win32/Wide.h"

namespace {
HANDLE H(TFileHandle handle) { return reinterpret_cast<HANDLE>(handle); }
bool Separator(char c) { return c == '\\' || c == '/'; }
bool Held(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }
// How long a file held by another program is waited for at reading: 3 s.
constexpr int HeldTries = 60;
constexpr DWORD HeldWaitMs = 50;
// The length of a path's root: "C:\", "\\server\share\", "\"; 0 for a relative path.
std::size_t RootLength(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return path.size() >= 3 && Separator(path[2]) ? 3 : 2;
  if (path.size() >= 2 && Separator(path[0]) && Separator(path[1])) {
    std::size_t end = path.find_first_of("\\/", 2);
    if (end != std::string::npos) end = path.find_first_of("\\/", end + 1);
    return end == std::string::npos ? path.size() : end + 1;
  }
  return !path.empty() && Separator(path[0]) ? 1 : 0;
}
}  // namespace

TFileStream::TFileStream(const std::string& path, TFileMode mode) {
  const std::wstring wide = LongPath(path);
  if (mode == TFileMode::fmOpenRead) {
    // Others may go on reading and writing it; only a file on disk is read (a
    // console, a pipe or a device of that name is refused).
    HANDLE h = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_SUCCESS;
    // A virus scanner, a backup or a sync tool may hold the file to itself for
    // a moment: that is waited out, briefly retried, as the save does.
    for (int attempt = 0; attempt < HeldTries; ++attempt) {
      h = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h != INVALID_HANDLE_VALUE || !Held(error = ::GetLastError())) break;
      ::Sleep(HeldWaitMs);
    }
    if (h == INVALID_HANDLE_VALUE && Held(error))
      throw EFileInUse("Cannot open file " + FileNameToCp1252(path), "Cannot open file " + path);
    FHandle = h == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<TFileHandle>(h);
    BY_HANDLE_FILE_INFORMATION info{};
    if (FHandle != -1 && (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info) ||
                          (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)))
      Close();
    if (FHandle == -1) throw EFOpenError("Cannot open file " + FileNameToCp1252(path));
  } else {
    // Never through a link: a reparse point of that name is opened as itself.
    HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             mode == TFileMode::fmCreateNew ? CREATE_NEW : CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    FHandle = h == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<TFileHandle>(h);
    if (FHandle == -1) throw EFCreateError("Cannot create file " + FileNameToCp1252(path));
  }
}

TFileStream::~TFileStream() { Close(); }

std::error_code TFileStream::Close() {
  if (FHandle == -1) return {};
  const bool closed = ::CloseHandle(H(FHandle));
  FHandle = -1;
  return closed ? std::error_code() : LastWin32Error();
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  while (done < count) {
    const DWORD ask = DWORD(std::min<std::int64_t>(count - done, 1 << 30));
    DWORD n = 0;
    if (!::ReadFile(H(FHandle), static_cast<char*>(buffer) + done, ask, &n, nullptr) || n == 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  while (done < count) {
    const DWORD ask = DWORD(std::min<std::int64_t>(count - done, 1 << 30));
    DWORD n = 0;
    if (!::WriteFile(H(FHandle), static_cast<const char*>(buffer) + done, ask, &n, nullptr)) {
      FWriteFailure = LastWin32Error();
      break;
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const DWORD how = origin == TSeekOrigin::soBeginning ? FILE_BEGIN
                    : origin == TSeekOrigin::soCurrent ? FILE_CURRENT
                                                       : FILE_END;
  LARGE_INTEGER to{}, now{};
  to.QuadPart = offset;
  return ::SetFilePointerEx(H(FHandle), to, &now, how) ? now.QuadPart : -1;
}

std::int64_t TFileStream::Size() {
  LARGE_INTEGER size{};
  return ::GetFileSizeEx(H(FHandle), &size) ? size.QuadPart : 0;
}

std::error_code TFileStream::Sync() { return ::FlushFileBuffers(H(FHandle)) ? std::error_code() : LastWin32Error(); }

std::error_code TFileStream::Adopt(std::uint32_t, std::uint32_t, std::uint32_t mode) {
  // Windows has no owner bits to give: the new file takes the folder's access
  // rules, as the old one did. Only "read-only" maps, and the game never gives
  // that to a file it writes.
  if (mode & 0200) return {};
  FILE_BASIC_INFO basic{};
  if (!::GetFileInformationByHandleEx(H(FHandle), FileBasicInfo, &basic, sizeof basic)) return LastWin32Error();
  basic.FileAttributes |= FILE_ATTRIBUTE_READONLY;
  return ::SetFileInformationByHandle(H(FHandle), FileBasicInfo, &basic, sizeof basic) ? std::error_code()
                                                                                        : LastWin32Error();
}

std::string ExtractFileDir(const std::string& path) {
  const std::size_t root = RootLength(path);
  const std::size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos || slash < root) return path.substr(0, root);
  return slash + 1 == root ? path.substr(0, root) : path.substr(0, slash);
}

std::string ExtractFileName(const std::string& path) {
  const std::size_t root = RootLength(path);
  const std::size_t slash = path.find_last_of("\\/");
  return path.substr(slash == std::string::npos || slash < root ? root : slash + 1);
}

bool IsAbsolutePath(const std::string& path) {
  const std::size_t root = RootLength(path);
  return root > 0 && !(root == 2 && path[1] == ':');
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return Separator(dir.back()) || dir.back() == ':' ? dir + name : dir + "\\" + name;
}
