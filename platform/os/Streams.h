#pragma once
// Byte streams: the settings file and, in tests, memory.
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
 public:
  virtual ~TStream() = default;
  // Both return how many bytes were moved; fewer than asked is not an error here.
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  virtual std::int64_t Size() = 0;
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<std::uint8_t> bytes) : FBytes(std::move(bytes)) {}
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override { return std::int64_t(FBytes.size()); }
  const std::vector<std::uint8_t>& Bytes() const { return FBytes; }

 private:
  std::vector<std::uint8_t> FBytes;
  std::int64_t FPosition = 0;
};

// A file being written that must reach the disk whole before it is used.
class TFile : public TStream {
 public:
  // Pushes the file's bytes to the disk.
  virtual std::error_code Sync() = 0;
  // Gives the file the owner and permission bits (0777) of the one it will
  // replace. Only the permission bits must take: a new owner is beyond most users.
  virtual std::error_code Adopt(std::uint32_t owner, std::uint32_t group, std::uint32_t mode) = 0;
  // Closes the file; a failure here can be the last word on a delayed write.
  virtual std::error_code Close() = 0;
  // Why the last write fell short (a full disk, say); empty when none did or
  // the system gave no reason.
  virtual std::error_code WriteFailure() const = 0;
};

enum class TFileMode {
  fmOpenRead,   // an existing regular file, read only; anything else (a pipe, a device) is refused at once
  fmCreate,     // created, or emptied if it exists, for reading and writing; never through a link
  fmCreateNew,  // created for reading and writing; fails when anything of that name exists
};

// The system's handle of an open file: a descriptor on Linux, a HANDLE on
// Windows; -1 is none on both.
using TFileHandle = std::intptr_t;

// A file on disk. Raises EFOpenError "Cannot open file %s" or EFCreateError
// "Cannot create file %s" with the full path.
class TFileStream : public TFile {
 public:
  TFileStream(const std::string& path, TFileMode mode);
  // Takes over a handle the file system layer opened.
  explicit TFileStream(TFileHandle handle) : FHandle(handle) {}
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override;
  std::error_code Sync() override;
  std::error_code Adopt(std::uint32_t owner, std::uint32_t group, std::uint32_t mode) override;
  std::error_code Close() override;
  std::error_code WriteFailure() const override { return FWriteFailure; }

 private:
  TFileHandle FHandle = -1;
  std::error_code FWriteFailure;
};

// Paths are UTF-8; the folder separator is '/' on Linux, '\\' (or '/') on Windows.
std::string ExtractFileDir(const std::string& path);
// The last part of a path: the name without its folder.
std::string ExtractFileName(const std::string& path);
// Whether a path names its place without a current folder: "/x" on Linux,
// "C:\x", "\\server\share\x" or "\x" on Windows.
bool IsAbsolutePath(const std::string& path);
// `name` in folder `dir`: one slash between them (none added after the root),
// `name` alone for an empty `dir`.
std::string JoinPath(const std::string& dir, const std::string& name);
