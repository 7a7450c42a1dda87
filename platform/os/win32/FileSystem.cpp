#include "platform/os/FileSystem.h"


#include "platform/os/win32/Wide.h"

namespace {

std::error_code Result(BOOL ok) { return ok ? std::error_code() : LastWin32Error(); }


}  // namespace

TFileInfo TFileSystem::Info(const std::string& path, bool followLinks) {
  TFileInfo info;
  // Asking for no access at all: a file another program holds open without
  // sharing can still be looked at.
  HANDLE h = ::CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT),
                           nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    info.Error = LastWin32Error();
    return info;
  }
  BY_HANDLE_FILE_INFORMATION bh{};
  const DWORD type = ::GetFileType(h);
  if (!::GetFileInformationByHandle(h, &bh)) {
    info.Error = LastWin32Error();
    ::CloseHandle(h);
    // A device answers no questions about itself: it is there, and no file.
    if (type != FILE_TYPE_DISK) info.Kind = TFileKind::fkOther;
    return info;
  }
  ::CloseHandle(h);
  const DWORD a = bh.dwFileAttributes;
  info.Kind = type != FILE_TYPE_DISK                                          ? TFileKind::fkOther
              : !followLinks && (a & FILE_ATTRIBUTE_REPARSE_POINT)            ? TFileKind::fkLink
              : (a & FILE_ATTRIBUTE_DIRECTORY)                                ? TFileKind::fkDirectory
                                                                              : TFileKind::fkFile;
  // The read-only attribute is the owner's missing write permission.
  info.Mode = (a & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  if (a & FILE_ATTRIBUTE_DIRECTORY) info.Mode |= 0111;
  info.Device = bh.dwVolumeSerialNumber;
  info.Inode = std::uint64_t(bh.nFileIndexHigh) << 32 | bh.nFileIndexLow;
  return info;
}

std::error_code TFileSystem::ReadLink(const std::string&, std::string&) {
  // The settings file's links are followed by the system itself (symbolic
  // links and junctions): for the game every name is the file.
  return std::make_error_code(std::errc::invalid_argument);
}

std::error_code TFileSystem::MayWrite(const std::string& path) {
  // The access rules (ACLs) decide: asking for write access, sharing
  // everything, says so without changing the file. A file another program
  // holds open is writable by the rules; the save reports that it is in use.
  HANDLE h = ::CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD e = ::GetLastError();
    return e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION ? std::error_code() : Win32Error(e);
  }
  ::CloseHandle(h);
  return {};
}

// Links are the system's business here (ReadLink above), so no rule about
// whose link may be followed needs a user: every name is the player's own.
std::uint32_t TFileSystem::User() { return 0; }

std::unique_ptr<TStream> TFileSystem::OpenRead(const std::string& path) {
  return std::make_unique<TFileStream>(path, TFileMode::fmOpenRead);
}

std::unique_ptr<TFile> TFileSystem::CreateNew(const std::string& path, std::error_code& error) {
  HANDLE h = ::CreateFileW(Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    error = LastWin32Error();
    return nullptr;
  }
  error.clear();
  return std::make_unique<TFileStream>(reinterpret_cast<TFileHandle>(h));
}

std::error_code TFileSystem::Remove(const std::string& path) {
  const std::wstring wide = Widen(path);
  // A file, a link or a junction; a folder is never removed.
  const DWORD a = ::GetFileAttributesW(wide.c_str());
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT))
    return Win32Error(ERROR_DIRECTORY);
  return Result(::DeleteFileW(wide.c_str()));
}

std::error_code TFileSystem::Link(const std::string& path, const std::string& newName) {
  // NTFS has second names; FAT and exFAT answer ERROR_INVALID_FUNCTION
  // (not_supported), and the caller moves the file instead.
  return Result(::CreateHardLinkW(Widen(newName).c_str(), Widen(path).c_str(), nullptr));
}

std::error_code TFileSystem::Rename(const std::string& from, const std::string& to, bool replace) {
  // One move, on disk when it returns. Without MOVEFILE_REPLACE_EXISTING the
  // system refuses a taken name itself (ERROR_ALREADY_EXISTS). ReplaceFileW is
  // not used: when it fails half-way it can leave nothing under the old name.
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  const std::wstring source = Widen(from), target = Widen(to);
  DWORD error = ERROR_SUCCESS;
  // A file that is open anywhere cannot be replaced. Virus scanners and
  // indexers open a new file for a moment: a few short tries ride that out.
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (::MoveFileExW(source.c_str(), target.c_str(), flags)) return {};
    error = ::GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
    ::Sleep(50);
  }
  // The folder took the new file and the old one is writable by the rules:
  // being denied now means another program holds the old one open.
  if (replace && (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) &&
      !(::GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY) && !MayWrite(to))
    error = ERROR_SHARING_VIOLATION;
  return Win32Error(error);
}

std::error_code TFileSystem::SyncDirectory(const std::string&) {
  // MOVEFILE_WRITE_THROUGH has put the new name on disk already.
  return {};
}

