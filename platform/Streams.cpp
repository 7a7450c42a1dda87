/*
 * Offers the same read, write and seek calls over a memory buffer and over a POSIX file, plus the
 * file operations that go with storing data. Reads and writes report a shortfall through the count
 * they return, while failing to open or create a file throws.
 */
#include "platform/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Errors.h"

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  // A seek may leave the position past the end, making the remainder negative; the clamp turns
  // that into 0. With 10 bytes and position 8, a request for 5 reads 2.
  const std::int64_t n = std::clamp<std::int64_t>(Size() - FPosition, 0, std::max<std::int64_t>(count, 0));
  if (n > 0) std::memcpy(buffer, FBytes.data() + FPosition, std::size_t(n));
  FPosition += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  // Growing to the end of the write also covers a gap left by seeking past the end.
  if (FPosition + count > Size()) FBytes.resize(std::size_t(FPosition + count));
  std::memcpy(FBytes.data() + FPosition, buffer, std::size_t(count));
  FPosition += count;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const std::int64_t base = origin == TSeekOrigin::soBeginning ? 0
                            : origin == TSeekOrigin::soCurrent ? FPosition
                                                               : Size();
  FPosition = std::max<std::int64_t>(base + offset, 0);
  return FPosition;
}

TFileStream::TFileStream(const std::string& path, TFileMode mode) {
  if (mode == TFileMode::fmOpenRead) {
    FHandle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // Opening a folder read-only succeeds on POSIX, so it is detected here; Close resets the
    // handle to -1, which leads to the throw below.
    if (FHandle >= 0 && (::fstat(FHandle, &st) != 0 || S_ISDIR(st.st_mode))) Close();
    if (FHandle < 0) throw EFOpenError("Cannot open file " + path);
  } else {
    // An existing file is emptied at once, and a symbolic link as the last path component is
    // refused.
    FHandle = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (FHandle < 0) throw EFCreateError("Cannot create file " + path);
  }
}

TFileStream::~TFileStream() { Close(); }

void TFileStream::Close() {
  if (FHandle >= 0) ::close(FHandle);
  FHandle = -1;
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(FHandle, static_cast<char*>(buffer) + done, std::size_t(count - done));
    // A signal may interrupt the call before any byte moves, so it is retried. End of file and a
    // real error both end the loop and look alike to the caller.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(FHandle, static_cast<const char*>(buffer) + done, std::size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    // On an error such as a full disk, the count covers what was written before it.
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                     : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                        : SEEK_END;
  // Unlike the memory stream, a seek to before the start is not clamped: it returns -1 and the
  // position stays.
  return ::lseek(FHandle, offset, whence);
}

std::int64_t TFileStream::Size() {
  struct stat st {};
  // A failed query also gives 0, just like an empty file.
  return ::fstat(FHandle, &st) == 0 ? st.st_size : 0;
}

bool TFileStream::Sync() { return ::fsync(FHandle) == 0; }

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool RenameFile(const std::string& from, const std::string& to) {
  // An existing target is replaced in one step; a move to another file system fails.
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool LinkFile(const std::string& path, const std::string& newName) {
  // Unlike a rename, this fails when newName already exists.
  return ::link(path.c_str(), newName.c_str()) == 0;
}

bool SyncDirectory(const std::string& dir) {
  // An empty name means the current folder, matching what ExtractFileDir returns for a path
  // without a slash.
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

std::string ExtractFileDir(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  // "a/b" gives "a", while "/b" keeps its slash and gives "/".
  return slash == 0 ? "/" : path.substr(0, slash);
}
