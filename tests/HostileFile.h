#pragma once
// A settings file in a folder of the test's own, among hostile files and file
// systems: helpers to put things in its place, and the fixture that loads and
// saves it.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

#include "SettingsFixture.h"
#include "TempDir.h"
#include "WatchedFiles.h"
#include "platform/os/Errors.h"

namespace fs = std::filesystem;

inline const TKeyBindings DefaultKeys{};  // what a load starts from, whatever State held

inline unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : ~0u;
}
inline fs::file_type KindOf(const std::string& path) { return fs::symlink_status(path).type(); }

inline void MakePipe(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << std::strerror(errno); }
inline void MakeSocket(const std::string& path) {
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof a.sun_path);
  std::strcpy(a.sun_path, path.c_str());
  ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0) << std::strerror(errno);
  ::close(s);  // the name stays
}

// Runs f, which must not wait on the pipe at `path`: when it has not ended
// within 20 s the test fails, and a writer opening the pipe lets it go.
inline void NeverWaits(const std::function<void()>& f, const std::string& path) {
  auto done = std::async(std::launch::async, f);
  if (done.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
    ADD_FAILURE() << "still waiting on " << path;
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    done.wait();
    if (writer >= 0) ::close(writer);
  }
  done.get();
}

inline Bytes FileOf(const std::string& name, const TKeyBindings& keys, int left) {
  THighScore table;
  table.SetDefaults();
  TMemoryStream s;
  WriteSettings(s, {name, keys, table, 5, left});
  return s.Bytes();
}

class HostileFile : public ::testing::Test {
 protected:
  std::string Path() const { return dir / "plumbo.cfg"; }
  // Loads into `state`; the message of the error raised, "" for none.
  std::string Load(TSettingsFile& f) {
    auto t = state.Target();
    try {
      f.Load(t);
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }
  std::string Save(TSettingsFile& f) {
    try {
      f.Save({"Saved", state.keys, state.table, 7, 42});
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  }
  // What the next start finds at the settings path (42 as left: this run's save).
  State ReadBack() {
    State s;
    TSettingsFile g(Path());
    auto t = s.Target();
    g.Load(t);
    return s;
  }
  TTempDir dir;
  TWatchedFiles files{dir.Path()};
  State state;
};
