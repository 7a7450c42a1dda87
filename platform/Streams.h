#pragma once
// Byte streams: the settings file and, in tests, memory.
#include <cstdint>
#include <string>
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

enum class TFileMode {
  fmOpenRead,  // an existing file, read only
  fmCreate,    // created, or emptied if it exists, for reading and writing; never through a link
};

// A file on disk. Raises EFOpenError "Cannot open file %s" or EFCreateError
// "Cannot create file %s" with the full path.
class TFileStream : public TStream {
 public:
  TFileStream(const std::string& path, TFileMode mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override;
  // Pushes the file's bytes to the disk; false when the system could not.
  bool Sync();
  void Close();

 private:
  int FHandle = -1;
};

// The file system operations the settings file needs besides streams.
bool FileExists(const std::string& path);  // a regular file; a directory is no file
bool RenameFile(const std::string& from, const std::string& to);
bool DeleteFile(const std::string& path);
// Gives `path` a second name `newName`; fails when newName exists already.
bool LinkFile(const std::string& path, const std::string& newName);
bool SyncDirectory(const std::string& dir);
std::string ExtractFileDir(const std::string& path);
