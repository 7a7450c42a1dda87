/*
 * Wraps the real file system so that a test can read back the order of disk calls and make chosen
 * ones fail. An overridden call that is noted first adds its entry to Calls, then looks up its
 * kind in Fail; when an error is set there, the base class is not reached and the disk stays as it
 * was. Opened and created files come back inside wrappers that report to the same Calls, Fail and
 * OnRead, so one list holds the order across directory and file operations.
 */
#pragma once
// The disk, watched: every file system call the settings file makes is written
// down in order ("sync plumbo.cfg.saving"), with paths relative to one folder,
// and any kind of call can be made to fail with a chosen error.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/os/FileSystem.h"

class TWatchedFiles : public TFileSystem {
 public:
  // The base must come without a trailing slash: one is added here, and Relative matches against
  // exactly that prefix.
  explicit TWatchedFiles(std::string base) : FBase(std::move(base) + "/") {}

  std::vector<std::string> Calls;
  // Call kind ("link", "rename", "rename-noreplace", "create", "write", "sync",
  // "close", "adopt", "remove", "syncdir", "readlink") -> the error it fails
  // with (a write that fails takes no byte).
  std::map<std::string, std::errc> Fail;
  // Runs before each read from an opened file, with the read's number (from 1);
  // may raise whatever a test needs.
  std::function<void(int)> OnRead;

  // Passed straight through: it leaves no entry in Calls, and Fail cannot reach it.
  TFileInfo Info(const std::string& path, bool followLinks) override {
    return TFileSystem::Info(path, followLinks);
  }
  std::error_code ReadLink(const std::string& path, std::string& target) override {
    if (auto e = Note("readlink", path)) return e;
    return TFileSystem::ReadLink(path, target);
  }
  std::unique_ptr<TStream> OpenRead(const std::string& path) override {
    // The result is dropped, so an "open" entry in Fail has no effect.
    Note("open", path);
    return std::make_unique<TWatchedStream>(*this, TFileSystem::OpenRead(path));
  }
  std::unique_ptr<TFile> CreateNew(const std::string& path, std::error_code& error) override {
    // The assignment also clears an old error when no failure is set.
    if ((error = Note("create", path))) return nullptr;
    auto file = TFileSystem::CreateNew(path, error);
    if (!file) return nullptr;
    return std::make_unique<TWatchedFile>(*this, std::move(file), Relative(path));
  }
  std::error_code Remove(const std::string& path) override {
    if (auto e = Note("remove", path)) return e;
    return TFileSystem::Remove(path);
  }
  std::error_code Link(const std::string& path, const std::string& newName) override {
    if (auto e = Note("link", path, newName)) return e;
    return TFileSystem::Link(path, newName);
  }
  std::error_code Rename(const std::string& from, const std::string& to, bool replace) override {
    // The two modes are separate kinds, so a test can fail the one that must not replace and let
    // the other work.
    if (auto e = Note(replace ? "rename" : "rename-noreplace", from, to)) return e;
    return TFileSystem::Rename(from, to, replace);
  }
  std::error_code SyncDirectory(const std::string& dir) override {
    if (auto e = Note("syncdir", dir)) return e;
    return TFileSystem::SyncDirectory(dir);
  }

  // The calls of these kinds only, in order.
  std::vector<std::string> Only(std::initializer_list<const char*> kinds) const {
    std::vector<std::string> out;
    // The space after the kind keeps "sync" from matching "syncdir plumbo" and "rename" from
    // matching "rename-noreplace a b".
    for (const std::string& c : Calls)
      for (const char* k : kinds)
        if (c.rfind(std::string(k) + " ", 0) == 0) out.push_back(c);
    return out;
  }

 private:
  // With base "/tmp/a", "/tmp/a" gives ".", "/tmp/a/x.cfg" gives "x.cfg", and "/tmp/ab/x.cfg"
  // stays whole because the prefix ends in a slash.
  std::string Relative(const std::string& path) const {
    if (path + "/" == FBase) return ".";
    return path.rfind(FBase, 0) == 0 ? path.substr(FBase.size()) : path;
  }
  std::error_code Note(const std::string& kind, const std::string& path, const std::string& other = "") {
    // Noted before Fail is consulted, so failed calls are listed too.
    Calls.push_back(kind + " " + Relative(path) + (other.empty() ? "" : " " + Relative(other)));
    const auto f = Fail.find(kind);
    return f == Fail.end() ? std::error_code() : std::make_error_code(f->second);
  }

  class TWatchedStream : public TStream {
   public:
    TWatchedStream(TWatchedFiles& files, std::unique_ptr<TStream> inner) : FFiles(files), FInner(std::move(inner)) {}
    std::int64_t Read(void* buffer, std::int64_t count) override {
      // The number counts per stream, and only while OnRead is set. If the hook raises, the inner
      // stream has not been read.
      if (FFiles.OnRead) FFiles.OnRead(++FReads);
      return FInner->Read(buffer, count);
    }
    std::int64_t Write(const void* buffer, std::int64_t count) override { return FInner->Write(buffer, count); }
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override { return FInner->Seek(offset, origin); }
    std::int64_t Size() override { return FInner->Size(); }

   private:
    // A reference, not a copy: the TWatchedFiles must outlive its streams and files.
    TWatchedFiles& FFiles;
    std::unique_ptr<TStream> FInner;
    int FReads = 0;
  };

  class TWatchedFile : public TFile {
   public:
    TWatchedFile(TWatchedFiles& files, std::unique_ptr<TFile> inner, std::string name)
        : FFiles(files), FInner(std::move(inner)), FName(std::move(name)) {}
    std::int64_t Read(void* buffer, std::int64_t count) override { return FInner->Read(buffer, count); }
    // Does not use Call, because a failure here shows as a count of 0 with the reason kept for
    // WriteFailure.
    std::int64_t Write(const void* buffer, std::int64_t count) override {
      FFiles.Calls.push_back("write " + FName);
      const auto f = FFiles.Fail.find("write");
      if (f == FFiles.Fail.end()) return FInner->Write(buffer, count);
      FWriteFailure = std::make_error_code(f->second);
      return 0;
    }
    std::error_code WriteFailure() const override {
      return FWriteFailure ? FWriteFailure : FInner->WriteFailure();
    }
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override { return FInner->Seek(offset, origin); }
    std::int64_t Size() override { return FInner->Size(); }
    std::error_code Sync() override { return Call("sync", [&] { return FInner->Sync(); }); }
    std::error_code Close() override { return Call("close", [&] { return FInner->Close(); }); }
    std::error_code Adopt(std::uint32_t owner, std::uint32_t group, std::uint32_t mode) override {
      return Call("adopt", [&] { return FInner->Adopt(owner, group, mode); });
    }

   private:
    // With an error set for the kind, real never runs: a failed "close" has not closed the inner
    // file.
    std::error_code Call(const char* kind, const std::function<std::error_code()>& real) {
      FFiles.Calls.push_back(std::string(kind) + " " + FName);
      const auto f = FFiles.Fail.find(kind);
      return f == FFiles.Fail.end() ? real() : std::make_error_code(f->second);
    }
    TWatchedFiles& FFiles;
    std::unique_ptr<TFile> FInner;
    std::string FName;
    // Once set it stays, even if the test later clears Fail, and it hides the inner file's own
    // failure.
    std::error_code FWriteFailure;
  };

  std::string FBase;
};
