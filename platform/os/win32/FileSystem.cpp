#include "platform/os/FileSystem.h"

#include <cstring>
#include <vector>

#include "platform/os/win32/LongPath.h"
#include "platform/os/win32/Wide.h"  // windows.h, before winioctl.h

#include <winioctl.h>

namespace {

std::error_code Result(BOOL ok) { return ok ? std::error_code() : LastWin32Error(); }

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A name itself, never what it leads to; asking for no access at all, so a
// file another program holds open without sharing can still be looked at.
HANDLE OpenName(const std::wstring& path, bool followLinks) {
  return ::CreateFileW(path.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
}

// A symbolic link or a junction: a reparse point that stands for another name.
// Other reparse points (a cloud file's placeholder, a deduplicated file) are
// the file itself to every program.
bool IsLink(HANDLE h) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!::GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag)) return false;
  return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(tag.ReparseTag);
}

// The full path of what a name leads to, "" when it leads nowhere.
std::wstring FinalPath(const std::wstring& name) {
  HANDLE h = OpenName(name, true);
  if (h == INVALID_HANDLE_VALUE) return L"";
  std::wstring final(MAX_PATH, L'\0');
  DWORD n = 0;
  while ((n = ::GetFinalPathNameByHandleW(h, final.data(), DWORD(final.size()), VOLUME_NAME_DOS)) >= final.size())
    final.resize(n);
  ::CloseHandle(h);
  final.resize(n);
  return final;
}

// A link's target as written in it, for a link that leads nowhere the system
// can open (a file or folder not there, a loop).
std::error_code WrittenTarget(HANDLE link, std::string& target) {
  std::vector<unsigned char> data(16 * 1024);  // the largest reparse data there is
  DWORD size = 0;
  if (!::DeviceIoControl(link, FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(), DWORD(data.size()), &size, nullptr))
    return LastWin32Error();
  // Tag, lengths, then substitute and print name offsets and lengths; a
  // symbolic link has flags before its names, a junction none.
  const auto word = [&](std::size_t at) { return std::size_t(data[at] | data[at + 1] << 8); };
  ULONG tag = 0;
  std::memcpy(&tag, data.data(), sizeof tag);
  const bool symlink = tag == IO_REPARSE_TAG_SYMLINK;
  if (!symlink && tag != IO_REPARSE_TAG_MOUNT_POINT) return Win32Error(ERROR_NOT_A_REPARSE_POINT);
  const std::size_t names = symlink ? 20 : 16, offset = word(8), length = word(10);
  if (names + offset + length > size) return Win32Error(ERROR_INVALID_REPARSE_DATA);
  std::wstring to(length / sizeof(wchar_t), L'\0');
  std::memcpy(to.data(), data.data() + names + offset, length);
  // "\??\C:\x" is the system's own name of "C:\x"; a relative link's target
  // stands as written.
  if (to.rfind(L"\\??\\UNC\\", 0) == 0)
    to = L"\\\\" + to.substr(8);
  else if (to.rfind(L"\\??\\", 0) == 0)
    to = to.substr(4);
  target = Narrow(to);
  return {};
}

}  // namespace

TFileInfo TFileSystem::Info(const std::string& path, bool followLinks) {
  TFileInfo info;
  HANDLE h = OpenName(LongPath(path), followLinks);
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
  const bool link = !followLinks && (bh.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsLink(h);
  ::CloseHandle(h);
  const DWORD a = bh.dwFileAttributes;
  info.Kind = type != FILE_TYPE_DISK                                          ? TFileKind::fkOther
              : link                                                          ? TFileKind::fkLink
              : (a & FILE_ATTRIBUTE_DIRECTORY)                                ? TFileKind::fkDirectory
                                                                              : TFileKind::fkFile;
  // The read-only attribute is the owner's missing write permission.
  info.Mode = (a & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  if (a & FILE_ATTRIBUTE_DIRECTORY) info.Mode |= 0111;
  info.Device = bh.dwVolumeSerialNumber;
  info.Inode = std::uint64_t(bh.nFileIndexHigh) << 32 | bh.nFileIndexLow;
  return info;
}

std::error_code TFileSystem::ReadLink(const std::string& path, std::string& target) {
  const std::wstring wide = LongPath(path);
  HANDLE h = OpenName(wide, false);
  if (h == INVALID_HANDLE_VALUE) return LastWin32Error();
  const bool link = IsLink(h);
  // Where the whole chain of links ends, as the system resolves it; the
  // caller's next look finds no link there. A name that the system takes
  // elsewhere is a link too, whatever it looks like (wine follows a Unix
  // link without a word); one reached through a linked folder leads to the
  // same file by its own route.
  const std::wstring final = FinalPath(wide);
  if (!final.empty() && (link || ::CompareStringOrdinal(final.c_str(), -1, wide.c_str(), -1, TRUE) != CSTR_EQUAL)) {
    ::CloseHandle(h);
    target = ShortForm(final);
    return {};
  }
  if (!link) {
    ::CloseHandle(h);
    return std::make_error_code(std::errc::invalid_argument);
  }
  // It leads nowhere (a file or folder not there, a loop): where it says.
  const std::error_code e = WrittenTarget(h, target);
  ::CloseHandle(h);
  return e;
}

std::error_code TFileSystem::MayWrite(const std::string& path) {
  // The access rules (ACLs) decide: asking for write access, sharing
  // everything, says so without changing the file. A file another program
  // holds open is writable by the rules; the save reports that it is in use.
  HANDLE h = ::CreateFileW(LongPath(path).c_str(), GENERIC_WRITE, ShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD e = ::GetLastError();
    return e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION ? std::error_code() : Win32Error(e);
  }
  ::CloseHandle(h);
  return {};
}

// No folder keeps its entries to their owners the way a sticky one does, so
// no rule about whose link may be followed needs a user.
std::uint32_t TFileSystem::User() { return 0; }

std::unique_ptr<TStream> TFileSystem::OpenRead(const std::string& path) {
  return std::make_unique<TFileStream>(path, TFileMode::fmOpenRead);
}

std::unique_ptr<TFile> TFileSystem::CreateNew(const std::string& path, std::error_code& error) {
  HANDLE h = ::CreateFileW(LongPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    error = LastWin32Error();
    return nullptr;
  }
  error.clear();
  return std::make_unique<TFileStream>(reinterpret_cast<TFileHandle>(h));
}

std::error_code TFileSystem::Remove(const std::string& path) {
  const std::wstring wide = LongPath(path);
  // A file, a link or a junction; a folder is never removed.
  const DWORD a = ::GetFileAttributesW(wide.c_str());
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT))
    return Win32Error(ERROR_DIRECTORY);
  return Result(::DeleteFileW(wide.c_str()));
}

std::error_code TFileSystem::Link(const std::string& path, const std::string& newName) {
  // NTFS has second names; FAT and exFAT answer ERROR_INVALID_FUNCTION
  // (not_supported), and the caller moves the file instead.
  return Result(::CreateHardLinkW(LongPath(newName).c_str(), LongPath(path).c_str(), nullptr));
}

std::error_code TFileSystem::Rename(const std::string& from, const std::string& to, bool replace) {
  // One move, on disk when it returns. Without MOVEFILE_REPLACE_EXISTING the
  // system refuses a taken name itself (ERROR_ALREADY_EXISTS). ReplaceFileW is
  // not used: when it fails half-way it can leave nothing under the old name.
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  const std::wstring source = LongPath(from), target = LongPath(to);
  // The file it replaces stays hidden, a system file or marked for backup as
  // it was (the read-only attribute came with the permissions).
  if (replace) {
    constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD old = ::GetFileAttributesW(target.c_str()), now = ::GetFileAttributesW(source.c_str());
    if (old != INVALID_FILE_ATTRIBUTES && now != INVALID_FILE_ATTRIBUTES && !(old & FILE_ATTRIBUTE_DIRECTORY)) {
      const DWORD want = (now & ~kept) | (old & kept);
      if (want != now) ::SetFileAttributesW(source.c_str(), want ? want : FILE_ATTRIBUTE_NORMAL);
    }
  }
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

