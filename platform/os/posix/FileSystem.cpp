/*
 * Carries out the disk operations with direct system calls and keeps no state between them.
 * Failures come back as codes made from errno, as the return value, in TFileInfo::Error or through
 * a parameter. OpenRead differs: it leaves opening to TFileStream, whose constructor raises.
 */
#include "platform/os/FileSystem.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {
// Must run before any other call can change errno. The generic category lets callers compare with
// std::errc values.
std::error_code LastError() { return {errno, std::generic_category()}; }
std::error_code Result(int rc) { return rc == 0 ? std::error_code() : LastError(); }

}  // namespace

TFileInfo TFileSystem::Info(const std::string& path, bool followLinks) {
  struct stat st {};
  TFileInfo info;
  // A link whose target is gone is fkNone when followed, fkLink when not.
  if ((followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) {
    info.Error = LastError();
    return info;
  }
  info.Kind = S_ISREG(st.st_mode)   ? TFileKind::fkFile
              : S_ISDIR(st.st_mode) ? TFileKind::fkDirectory
              : S_ISLNK(st.st_mode) ? TFileKind::fkLink
                                    : TFileKind::fkOther;
  info.Mode = st.st_mode & 0777;
  info.Sticky = (st.st_mode & S_ISVTX) != 0;
  info.Owner = st.st_uid;
  info.Group = st.st_gid;
  info.Device = st.st_dev;
  info.Inode = st.st_ino;
  return info;
}

std::error_code TFileSystem::ReadLink(const std::string& path, std::string& target) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return LastError();
    // readlink cuts silently and adds no zero, so a full buffer proves nothing: a target of
    // exactly 256 bytes takes a second round with 512.
    if (std::size_t(n) < buffer.size()) {
      target.assign(buffer.data(), std::size_t(n));
      return {};
    }
    buffer.resize(buffer.size() * 2);  // may have been cut: try again with room to spare
  }
}

std::error_code TFileSystem::MayWrite(const std::string& path) {
  // AT_EACCESS asks for the effective user, the one User() returns; the default would be the real
  // one.
  return Result(::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS));
}

// File access goes by the effective user.
std::uint32_t TFileSystem::User() { return ::geteuid(); }

std::unique_ptr<TStream> TFileSystem::OpenRead(const std::string& path) {
  return std::make_unique<TFileStream>(path, TFileMode::fmOpenRead);
}

std::unique_ptr<TFile> TFileSystem::CreateNew(const std::string& path, std::error_code& error) {
  // O_EXCL makes the check and the creation one step; the umask narrows 0666.
  const int handle = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
  if (handle < 0) {
    error = LastError();
    return nullptr;
  }
  error.clear();
  return std::make_unique<TFileStream>(handle);
}

std::error_code TFileSystem::Remove(const std::string& path) { return Result(::unlink(path.c_str())); }

std::error_code TFileSystem::Link(const std::string& path, const std::string& newName) {
  return Result(::link(path.c_str(), newName.c_str()));
}

std::error_code TFileSystem::Rename(const std::string& from, const std::string& to, bool replace) {
  if (replace) return Result(::rename(from.c_str(), to.c_str()));
  // The kernel refuses a taken name in the same step, so no file made meanwhile is overwritten.
  return Result(::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE));
}

std::error_code TFileSystem::SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LastError();
  // Taken before close, which could change errno.
  const std::error_code result = Result(::fsync(fd));
  ::close(fd);
  return result;
}

