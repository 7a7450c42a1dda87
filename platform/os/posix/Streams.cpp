/*
 * Wraps a POSIX file descriptor as a stream and splits paths at their slashes. The constructor
 * either leaves an open descriptor in FHandle or throws, and the other methods work on that
 * descriptor until Close sets it to -1. Read and Write report how many bytes they moved, so a
 * count below the one asked for is the sign of an end or an error; Write also keeps the error in
 * FWriteFailure.
 */
#include "platform/os/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/os/Codepage.h"
#include "platform/os/Errors.h"

namespace {
std::error_code LastError() { return {errno, std::generic_category()}; }
}  // namespace

TFileStream::TFileStream(const std::string& path, TFileMode mode) {
  if (mode == TFileMode::fmOpenRead) {
    // Never wait: opening a named pipe for reading would block until a writer
    // comes. Only a regular file is read; the flag is taken back off after.
    FHandle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat st {};
    if (FHandle >= 0 && (::fstat(FHandle, &st) != 0 || !S_ISREG(st.st_mode) ||
                         ::fcntl(FHandle, F_SETFL, 0) != 0))
      Close();
    // Reached with -1 both when open failed and when Close above dropped a descriptor that was not
    // a regular file.
    if (FHandle < 0) throw EFOpenError("Cannot open file " + FileNameToCp1252(path));
  } else {
    // O_EXCL makes open fail on a name already taken; O_TRUNC empties the file that has it.
    const int how = mode == TFileMode::fmCreateNew ? O_EXCL : O_TRUNC;
    FHandle = ::open(path.c_str(), O_RDWR | O_CREAT | how | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
    if (FHandle < 0) throw EFCreateError("Cannot create file " + FileNameToCp1252(path));
  }
}

TFileStream::~TFileStream() { Close(); }

std::error_code TFileStream::Close() {
  if (FHandle < 0) return {};
  const int result = ::close(FHandle);
  // Cleared before the result is looked at, so a second Close, such as the destructor's, does
  // nothing and cannot close a reused number.
  FHandle = -1;
  // The descriptor is gone either way; EINTR is not worth a failed save.
  return result != 0 && errno != EINTR ? LastError() : std::error_code();
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(FHandle, static_cast<char*>(buffer) + done, std::size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // The system may move fewer bytes than asked: with count 10 and a first read of 4, the next
    // asks for 6 at offset 4.
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(FHandle, static_cast<const char*>(buffer) + done, std::size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FWriteFailure = LastError();
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                     : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                        : SEEK_END;
  return ::lseek(FHandle, offset, whence);
}

std::int64_t TFileStream::Size() {
  struct stat st {};
  return ::fstat(FHandle, &st) == 0 ? st.st_size : 0;
}

std::error_code TFileStream::Sync() { return ::fsync(FHandle) == 0 ? std::error_code() : LastError(); }

std::error_code TFileStream::Adopt(std::uint32_t owner, std::uint32_t group, std::uint32_t mode) {
  // First the owner, which may clear permission bits; each part separately, as
  // an ordinary user may give the file its group but never another owner.
  (void)!::fchown(FHandle, owner, gid_t(-1));
  (void)!::fchown(FHandle, uid_t(-1), group);
  return ::fchmod(FHandle, mode & 0777) == 0 ? std::error_code() : LastError();
}

std::string ExtractFileDir(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Without a slash, npos + 1 wraps to 0 and the whole path is the name; "a/b/" gives "".
std::string ExtractFileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path.front() == '/'; }

std::string JoinPath(const std::string& dir, const std::string& name) {
  // A slash put before the name here would turn a relative path into an absolute one.
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}
