// The one-copy rule: where its lock lives, and how a second copy behaves with a
// first copy that answers, does not answer, cannot take more, or ends.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <vector>

#include "TempDir.h"
#include "platform/os/OneCopy.h"

namespace fs = std::filesystem;

namespace {

const std::string SocketName = "plumbobbbbjklaewt.sock";

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::string MakeDir(const std::string& path, mode_t mode) {
  fs::create_directories(path);
  ::chmod(path.c_str(), mode);
  return path;
}

// A private folder whose path has exactly `length` characters (made).
std::string LongDir(const std::string& base, std::size_t length) {
  std::string p = base;
  while (p.size() + 1 < length) {
    const std::size_t n = std::min<std::size_t>(length - p.size() - 1, 60);
    p.append(1, '/').append(n, 'd');
  }
  p.append(length - p.size(), 'e');  // one short: the last name grows
  EXPECT_EQ(p.size(), length);
  return MakeDir(p, 0700);
}

// The environment a start sees (nullopt is unset), and the password
// database's home.
struct TEnv {
  TEnv(std::optional<std::string> r, std::optional<std::string> c, std::optional<std::string> h,
       std::optional<std::string> p = std::nullopt)
      : runtime(std::move(r)), cache(std::move(c)), home(std::move(h)), passwd(std::move(p)) {}
  std::optional<std::string> runtime, cache, home, passwd;
};

struct TPlaceCase {
  const char* name;
  std::function<TEnv(const std::string& t)> prepare;  // t: the scratch folder
  std::string want;     // the folder chosen below t ("" for none)
  std::string problem;  // a part of the report ("" for none)
  std::string homeDir = "";  // the home's folder besides it below t ("" for none)
};

const char* Value(const std::optional<std::string>& v) { return v ? v->c_str() : nullptr; }

TEST(InstancePlace, IsAFolderOfThisUserAloneWithRoomForTheSocketName) {
  // sockaddr_un takes 107 characters and the terminating zero.
  const std::size_t longest = 107 - 1 - SocketName.size();
  const TPlaceCase cases[] = {
      {"private runtime folder",
       [](const std::string& t) { return TEnv{MakeDir(t + "/run", 0700), {}, t + "/home"}; }, "/run", ""},
      {"runtime folder just short enough",
       [&](const std::string& t) { return TEnv{LongDir(t, longest), {}, t + "/home"}; }, "LONG", ""},
      {"no runtime folder: the cache folder, made private",
       [](const std::string& t) { return TEnv{{}, {}, MakeDir(t + "/home", 0755)}; }, "/home/.cache/plumbo", ""},
      {"empty XDG_RUNTIME_DIR",
       [](const std::string& t) { return TEnv{"", "", MakeDir(t + "/home", 0755)}; }, "/home/.cache/plumbo", ""},
      {"XDG_CACHE_HOME",
       [](const std::string& t) { return TEnv{{}, MakeDir(t + "/cache", 0700), t + "/home"}; }, "/cache/plumbo", ""},
      {"relative XDG_CACHE_HOME is ignored",
       [](const std::string& t) { return TEnv{{}, "rel/cache", MakeDir(t + "/home", 0700)}; },
       "/home/.cache/plumbo", ""},
      {"runtime folder anyone may write in, like /tmp",
       [](const std::string& t) { return TEnv{MakeDir(t + "/run", 01777), {}, MakeDir(t + "/home", 0700)}; },
       "/home/.cache/plumbo", "can be written by other users"},
      {"runtime folder the group may write in",
       [](const std::string& t) { return TEnv{MakeDir(t + "/run", 0770), {}, MakeDir(t + "/home", 0700)}; },
       "/home/.cache/plumbo", "can be written by other users"},
      // Other users alone, without the group: as open as any other way.
      {"runtime folder other users may write in, its group not",
       [](const std::string& t) { return TEnv{MakeDir(t + "/run", 0703), {}, MakeDir(t + "/home", 0700)}; },
       "/home/.cache/plumbo", "can be written by other users"},
      {"runtime folder is a link",
       [](const std::string& t) {
         fs::create_directory_symlink(MakeDir(t + "/real", 0700), t + "/run");
         return TEnv{t + "/run", {}, MakeDir(t + "/home", 0700)};
       },
       "/home/.cache/plumbo", "is a symbolic link"},
      {"runtime folder is a file",
       [](const std::string& t) {
         std::ofstream(t + "/run") << "x";
         return TEnv{t + "/run", {}, MakeDir(t + "/home", 0700)};
       },
       "/home/.cache/plumbo", "is not a folder"},
      {"runtime folder missing",
       [](const std::string& t) { return TEnv{t + "/gone", {}, MakeDir(t + "/home", 0700)}; },
       "/home/.cache/plumbo", "No such file"},
      {"runtime folder one character too long for the socket",
       [&](const std::string& t) { return TEnv{LongDir(t, longest + 1), {}, MakeDir(t + "/home", 0700)}; },
       "/home/.cache/plumbo", "too long"},
      {"our cache folder is a link",
       [](const std::string& t) {
         MakeDir(t + "/home/.cache", 0700);
         fs::create_directory_symlink(MakeDir(t + "/elsewhere", 0700), t + "/home/.cache/plumbo");
         return TEnv{{}, {}, t + "/home"};
       },
       "", "is a symbolic link"},
      {"our cache folder open to everyone",
       [](const std::string& t) {
         MakeDir(t + "/home/.cache/plumbo", 0777);
         return TEnv{{}, {}, t + "/home"};
       },
       "", "can be written by other users"},
      {"our cache folder writable by its group",
       [](const std::string& t) {
         MakeDir(t + "/home/.cache/plumbo", 0730);
         return TEnv{{}, {}, t + "/home"};
       },
       "", "can be written by other users"},
      {"our cache folder writable by other users, its group not",
       [](const std::string& t) {
         MakeDir(t + "/home/.cache/plumbo", 0702);
         return TEnv{{}, {}, t + "/home"};
       },
       "", "can be written by other users"},
      {"home folder is a file: the reason names the folder that could not be made",
       [](const std::string& t) {
         std::ofstream(t + "/home") << "x";
         return TEnv{{}, {}, t + "/home"};
       },
       "", "/home/.cache: Not a directory"},
      {"both too long",
       [&](const std::string& t) { return TEnv{LongDir(t, 120), {}, LongDir(t, 100)}; }, "", "too long"},
      // The home of the password database, whatever the environment says.
      {"runtime folder, and the home's folder besides",
       [](const std::string& t) { return TEnv{MakeDir(t + "/run", 0700), {}, t + "/env", MakeDir(t + "/pw", 0755)}; },
       "/run", "", "/pw/.cache/plumbo"},
      {"XDG_CACHE_HOME elsewhere, and the home's folder besides",
       [](const std::string& t) {
         return TEnv{{}, MakeDir(t + "/cache", 0700), t + "/pw", MakeDir(t + "/pw", 0755)};
       },
       "/cache/plumbo", "", "/pw/.cache/plumbo"},
      {"the cache folder is the home's folder: one lock",
       [](const std::string& t) { return TEnv{{}, {}, t + "/pw", MakeDir(t + "/pw", 0755)}; },
       "/pw/.cache/plumbo", "", ""},
      {"HOME is a link to the password home: still one folder",
       [](const std::string& t) {
         fs::create_directory_symlink(MakeDir(t + "/pw", 0755), t + "/env");
         return TEnv{{}, {}, t + "/env", t + "/pw"};
       },
       "/env/.cache/plumbo", "", ""},
      {"no password home (nobody's /nonexistent): nothing to say",
       [](const std::string& t) { return TEnv{MakeDir(t + "/run", 0700), {}, {}, t + "/nonexistent"}; }, "/run", "",
       ""},
      {"relative password home", [](const std::string& t) { return TEnv{MakeDir(t + "/run", 0700), {}, {}, "pw"}; },
       "/run", "", ""},
      {"the home's folder writable by other users, its group not, is not used",
       [](const std::string& t) {
         MakeDir(t + "/pw/.cache/plumbo", 0703);
         return TEnv{MakeDir(t + "/run", 0700), {}, {}, t + "/pw"};
       },
       "/run", "the one-copy lock in the home folder is not used", ""},
      {"the home's folder open to everyone is not used, and said",
       [](const std::string& t) {
         MakeDir(t + "/pw/.cache/plumbo", 0777);
         return TEnv{MakeDir(t + "/run", 0700), {}, {}, t + "/pw"};
       },
       "/run", "the one-copy lock in the home folder is not used", ""},
  };
  for (const TPlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTempDir scratch;
    const std::string t = scratch.Path();
    const TEnv env = c.prepare(t);
    const TInstancePlace p =
        ChooseInstancePlace(Value(env.runtime), Value(env.cache), Value(env.home), Value(env.passwd));
    const std::string want = c.want == "LONG" ? *env.runtime : c.want.empty() ? "" : t + c.want;
    EXPECT_EQ(p.Dir, want);
    EXPECT_EQ(p.HomeDir, c.homeDir.empty() ? "" : t + c.homeDir);
    if (c.problem.empty())
      EXPECT_EQ(p.Problem, "");
    else
      EXPECT_NE(p.Problem.find(c.problem), std::string::npos) << p.Problem;
    // What the game makes, it makes private.
    if (!p.Dir.empty() && p.Dir != env.runtime) {
      EXPECT_EQ(ModeOf(p.Dir), 0700u);
    }
    if (!p.HomeDir.empty()) {
      EXPECT_EQ(ModeOf(p.HomeDir), 0700u);
    }
  }
}

TEST(InstancePlace, FolderOfAnotherUserIsRefused) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
  TTempDir scratch;
  const std::string t = scratch.Path();
  MakeDir(t + "/run", 0700);
  MakeDir(t + "/home/.cache/plumbo", 0700);
  ASSERT_EQ(::chown((t + "/run").c_str(), 65534, 65534), 0);
  TInstancePlace p = ChooseInstancePlace((t + "/run").c_str(), nullptr, (t + "/home").c_str(), nullptr);
  EXPECT_EQ(p.Dir, t + "/home/.cache/plumbo");
  EXPECT_NE(p.Problem.find("belongs to another user"), std::string::npos) << p.Problem;
  // Someone made ~/.cache/plumbo first.
  ASSERT_EQ(::chown((t + "/home/.cache/plumbo").c_str(), 65534, 65534), 0);
  p = ChooseInstancePlace(nullptr, nullptr, (t + "/home").c_str(), nullptr);
  EXPECT_EQ(p.Dir, "");
  EXPECT_NE(p.Problem.find("belongs to another user"), std::string::npos) << p.Problem;
}

// Runs f on a thread and fails the test instead of hanging when it blocks.
template <class F>
auto WithinSeconds(int seconds, F f) {
  auto done = std::async(std::launch::async, f);
  if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
    ADD_FAILURE() << "blocked for " << seconds << " s";
    std::_Exit(1);  // the blocked thread cannot be joined
  }
  return done.get();
}

// The second copy asks while the first takes requests as its loop would.
// Whether the first heard it goes to `heard`.
TRestoreAnswer AskAndAnswer(TInstanceGuard& second, TInstanceGuard& first, bool& heard) {
  auto asked = std::async(std::launch::async, [&] { return second.SendRestoreRequest(); });
  heard = false;
  while (!heard && asked.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
    heard = first.TakeRestoreRequest();
  return asked.get();
}

class InstanceGuard : public ::testing::Test {
 protected:
  TInstancePlace Place() { return {dir.Path(), ""}; }
  TTempDir dir;
};

TEST_F(InstanceGuard, OnlyTheFirstCopyRunsAndHearsTheSecondOnesRequest) {
  ::setenv("DISPLAY", ":7.0", 1);
  {
    TInstanceGuard first(Place());
    ASSERT_TRUE(first.Acquire());
    EXPECT_FALSE(first.TakeRestoreRequest());
    TInstanceGuard second(Place());
    EXPECT_FALSE(second.Acquire());
    bool heard;
    const TRestoreAnswer answer = AskAndAnswer(second, first, heard);
    EXPECT_TRUE(heard);
    EXPECT_EQ(answer.Kind, TRestoreAnswer::Answered);
    EXPECT_EQ(answer.Pid, ::getpid());
    EXPECT_EQ(answer.Display, ":7.0");
    EXPECT_FALSE(first.TakeRestoreRequest());  // once per request
  }
  ::unsetenv("DISPLAY");
  // The first copy has ended: the next start runs normally.
  TInstanceGuard later(Place());
  EXPECT_TRUE(later.Acquire());
}

// A first copy that is stopped (SIGSTOP) reads nothing: once its queue is full
// a connect would wait for it for ever. The second copy gives up in time.
TEST_F(InstanceGuard, SecondCopyGivesUpOnAFirstCopyWithAFullQueue) {
  TInstanceGuard first(Place());
  ASSERT_TRUE(first.Acquire());
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  const std::string path = dir / SocketName;
  path.copy(a.sun_path, sizeof a.sun_path - 1);
  std::vector<int> filling;
  for (int i = 0; i < 64; ++i) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
      EXPECT_EQ(errno, EAGAIN);
      ::close(s);
      break;
    }
    filling.push_back(s);
  }
  ASSERT_LT(filling.size(), 64u) << "the queue never filled";
  TInstanceGuard second(Place());
  EXPECT_FALSE(second.Acquire());
  const TRestoreAnswer answer = WithinSeconds(20, [&] { return second.SendRestoreRequest(); });
  EXPECT_EQ(answer.Kind, TRestoreAnswer::Silent);
  EXPECT_EQ(answer.Pid, ::getpid());
  for (int s : filling) ::close(s);
}

// A first copy that takes the request and never answers (hung in a handler,
// stopped right after accepting): the second copy stops waiting for the answer
// in time, and says whose it was.
TEST_F(InstanceGuard, SecondCopyGivesUpOnAFirstCopyThatAcceptsAndNeverAnswers) {
  TInstanceGuard first(Place());
  ASSERT_TRUE(first.Acquire());
  std::atomic<bool> done{false};
  std::vector<int> taken;
  auto peer = std::async(std::launch::async, [&] {
    pollfd p{int(first.RequestSource()), POLLIN, 0};
    while (!done)
      if (::poll(&p, 1, 20) > 0)
        if (const int c = ::accept(int(first.RequestSource()), nullptr, nullptr); c >= 0) taken.push_back(c);
  });
  TInstanceGuard second(Place());
  EXPECT_FALSE(second.Acquire());
  const TRestoreAnswer answer = WithinSeconds(20, [&] { return second.SendRestoreRequest(); });
  done = true;
  peer.get();
  EXPECT_FALSE(taken.empty()) << "the request never reached the first copy";
  EXPECT_EQ(answer.Kind, TRestoreAnswer::Silent);
  EXPECT_EQ(answer.Pid, ::getpid());
  for (int c : taken) ::close(c);
}

// The first copy is ending (it answers no more) and ends while the second
// waits: the second holds the lock then and runs, listening in its turn.
TEST_F(InstanceGuard, CopyStartedWhileTheFirstEndsTakesOver) {
  auto first = std::make_unique<TInstanceGuard>(Place());
  ASSERT_TRUE(first->Acquire());
  first->StopListening();
  EXPECT_FALSE(fs::exists(dir / SocketName));
  TInstanceGuard second(Place());
  EXPECT_FALSE(second.Acquire());
  auto asked = std::async(std::launch::async, [&] { return second.SendRestoreRequest(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  first.reset();  // the process ends: the system drops its lock
  EXPECT_EQ(asked.get().Kind, TRestoreAnswer::NowFirst);
  TInstanceGuard third(Place());
  EXPECT_FALSE(third.Acquire());
  bool heard;
  EXPECT_EQ(AskAndAnswer(third, second, heard).Kind, TRestoreAnswer::Answered);
  EXPECT_TRUE(heard);
}

// Two starts of one user with different environments (a desktop's runtime
// folder, an ssh shell's cache folder) meet at the home's lock: the later one
// finds the first through the channel the home's lock file records, and keeps
// no lock of its own meanwhile.
class InstanceGuardAcrossPlaces : public ::testing::Test {
 protected:
  TInstancePlace Desktop() { return {MakeDir(t / "run", 0700), "", MakeDir(t / "home", 0700)}; }
  TInstancePlace Shell() { return {MakeDir(t / "cache", 0700), "", MakeDir(t / "home", 0700)}; }
  TTempDir t;
};

TEST_F(InstanceGuardAcrossPlaces, CopiesStartedWithDifferentFoldersMeetAtTheHomeLock) {
  TInstanceGuard first(Desktop());
  ASSERT_TRUE(first.Acquire());
  TInstanceGuard second(Shell());
  EXPECT_FALSE(second.Acquire());
  // It opened no channel, and its own folder's lock is free again: it stands
  // in nobody's way.
  EXPECT_FALSE(fs::exists(t / ("cache/" + SocketName)));
  {
    TInstanceGuard alone({t / "cache", ""});
    EXPECT_TRUE(alone.Acquire());
    alone.StopListening();
  }
  bool heard;
  const TRestoreAnswer answer = AskAndAnswer(second, first, heard);
  EXPECT_EQ(answer.Kind, TRestoreAnswer::Answered);
  EXPECT_TRUE(heard);
  EXPECT_EQ(answer.Pid, ::getpid());
  // And the other way round.
  TInstanceGuard third(Desktop());
  EXPECT_FALSE(third.Acquire());
}

// The first copy ends while a copy started elsewhere waits: that one runs, and
// a copy started like the first finds it through the home's record.
TEST_F(InstanceGuardAcrossPlaces, HandOverWorksAcrossFolders) {
  auto first = std::make_unique<TInstanceGuard>(Desktop());
  ASSERT_TRUE(first->Acquire());
  first->StopListening();
  TInstanceGuard second(Shell());
  EXPECT_FALSE(second.Acquire());
  auto asked = std::async(std::launch::async, [&] { return second.SendRestoreRequest(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  first.reset();
  EXPECT_EQ(asked.get().Kind, TRestoreAnswer::NowFirst);
  TInstanceGuard third(Desktop());
  EXPECT_FALSE(third.Acquire());
  bool heard;
  EXPECT_EQ(AskAndAnswer(third, second, heard).Kind, TRestoreAnswer::Answered);
  EXPECT_TRUE(heard);
}

// A recorded channel is used only when it is the game's socket in a folder of
// this user alone: anything else is never connected to, and the later copy
// gives up after its wait.
TEST_F(InstanceGuardAcrossPlaces, RecordedChannelIsUsedOnlyFromAPrivateFolder) {
  TInstanceGuard first(Desktop());
  ASSERT_TRUE(first.Acquire());
  const struct {
    const char* name;
    std::string folder;
    mode_t mode;
    std::string socket;
  } decoys[] = {{"open folder", t / "open", 0777, SocketName}, {"another name", t / "other", 0700, "other.sock"}};
  for (const auto& d : decoys) {
    SCOPED_TRACE(d.name);
    MakeDir(d.folder, d.mode);
    const std::string path = d.folder + "/" + d.socket;
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    path.copy(a.sun_path, sizeof a.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    {
      std::ofstream lock(t / "home/plumbobbbbjklaewt.lock", std::ios::trunc);
      lock << "4242\n:9\n" << path << "\n";
    }
    TInstanceGuard second(Shell());
    EXPECT_FALSE(second.Acquire());
    const TRestoreAnswer answer = WithinSeconds(20, [&] { return second.SendRestoreRequest(); });
    EXPECT_EQ(answer.Kind, TRestoreAnswer::Silent);
    EXPECT_EQ(answer.Pid, 4242);
    EXPECT_LT(::accept(listener, nullptr, nullptr), 0) << "connected to " << path;
    ::close(listener);
  }
}

// A folder in the socket's place: an empty one is a leftover and goes; one
// with something in it stays, and the first copy says it cannot be reached.
TEST_F(InstanceGuard, FolderInTheSocketsPlace) {
  fs::create_directory(dir / SocketName);
  {
    TInstanceGuard guard(Place());
    EXPECT_TRUE(guard.Acquire());
    EXPECT_EQ(guard.Place().Problem, "");
    EXPECT_GE(guard.RequestSource(), 0);
    EXPECT_EQ(fs::symlink_status(dir / SocketName).type(), fs::file_type::socket);
  }
  fs::remove(dir / SocketName);
  fs::create_directory(dir / SocketName);
  std::ofstream(dir / SocketName + "/keep") << "x";
  TInstanceGuard guard(Place());
  EXPECT_TRUE(guard.Acquire());
  EXPECT_NE(guard.Place().Problem.find(dir / SocketName + " is a folder"), std::string::npos)
      << guard.Place().Problem;
  EXPECT_EQ(guard.RequestSource(), NoWakeSource);
  EXPECT_TRUE(fs::exists(dir / SocketName + "/keep"));
}

// A folder given whole whose socket path would not fit is not used cut short.
TEST_F(InstanceGuard, FolderTooLongForTheSocketIsNotCutShort) {
  const std::string deep = LongDir(dir.Path(), 100);
  TInstanceGuard guard({deep, ""});
  EXPECT_TRUE(guard.Acquire());
  EXPECT_EQ(guard.Place().Dir, "");
  EXPECT_NE(guard.Place().Problem.find("too long"), std::string::npos) << guard.Place().Problem;
  EXPECT_NE(guard.Place().Problem.find("runs without the one-copy rule"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(deep));
}

// What sits at the lock's name is not a file of ours (a named pipe, a link):
// the start neither blocks nor follows it, runs, and says why.
TEST_F(InstanceGuard, StrangeLockFileIsReportedAndTheGameRuns) {
  const std::string lock = dir / "plumbobbbbjklaewt.lock";
  for (const char* kind : {"fifo", "link"}) {
    SCOPED_TRACE(kind);
    fs::remove(lock);
    if (std::string(kind) == "fifo")
      ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
    else
      fs::create_symlink(dir / "target", lock);
    TInstanceGuard guard(Place());
    EXPECT_TRUE(WithinSeconds(20, [&] { return guard.Acquire(); }));
    EXPECT_NE(guard.Place().Problem.find(lock), std::string::npos) << guard.Place().Problem;
    EXPECT_FALSE(fs::exists(dir / "target"));
  }
}

}  // namespace
