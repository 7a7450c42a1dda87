#include "platform/os/OneCopy.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/os/Streams.h"
#include "platform/os/UserData.h"

namespace {
const char* const InstanceName = "plumbobbbbjklaewt";

// The lock (".lock") or the channel (".sock") in a folder.
std::string InstanceFile(const std::string& dir, const char* ext) { return dir + "/" + InstanceName + ext; }

// sockaddr_un holds the socket's path with its terminating zero.
constexpr std::size_t SocketPathMax = sizeof(sockaddr_un::sun_path) - 1;

// "" when dir is a folder of this user's alone: a directory (not a link to
// one), owned by this user, writable by nobody else, and short enough to hold
// the socket. Otherwise why not.
std::string WhyNotPrivate(const std::string& dir) {
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) return dir + ": " + std::strerror(errno);
  if (S_ISLNK(st.st_mode)) return dir + " is a symbolic link";
  if (!S_ISDIR(st.st_mode)) return dir + " is not a folder";
  if (st.st_uid != ::getuid()) return dir + " belongs to another user";
  if (st.st_mode & 022) return dir + " can be written by other users";
  if (InstanceFile(dir, ".sock").size() > SocketPathMax) return dir + " is too long a path for the one-copy socket";
  return "";
}

// <cache>/plumbo, with <cache> and it made private where missing (existing
// ones are left as they are); `why` says why it cannot hold the lock, "" when
// it can.
std::string LockFolder(const std::string& cache, std::string& why) {
  const std::string dir = JoinPath(cache, "plumbo");
  for (const std::string& d : {cache, dir})
    if (::mkdir(d.c_str(), 0700) != 0 && errno != EEXIST) {
      why = d + ": " + std::strerror(errno);
      return dir;
    }
  why = WhyNotPrivate(dir);
  return dir;
}

void AddProblem(std::string& problems, const std::string& problem) {
  problems += (problems.empty() ? "" : "; ") + problem;
}

bool Set(const char* value) { return value && *value; }

int MsUntil(std::chrono::steady_clock::time_point t) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t - std::chrono::steady_clock::now());
  return left.count() > 0 ? int(left.count()) : 0;
}

// A lock file: a regular file of ours, never followed through a link and never
// waited on. -1 with errno set when it cannot be.
int OpenLock(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    fd = -1;
    errno = EINVAL;
  }
  return fd;
}

bool SameFolder(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// What a lock file records of the copy that holds it.
struct TOwner {
  int Pid = 0;
  std::string Display;
  std::string Socket;  // its channel; "" when unknown or it has none
};

TOwner ReadOwner(int lock) {
  TOwner owner;
  char text[1024] = "";
  const ssize_t n = ::pread(lock, text, sizeof text - 1, 0);
  if (n <= 0) return owner;
  text[n] = 0;
  owner.Pid = std::atoi(text);
  const char* line2 = std::strchr(text, '\n');
  if (!line2) return owner;
  ++line2;
  owner.Display.assign(line2, std::strcspn(line2, "\n"));
  const char* line3 = std::strchr(line2, '\n');
  if (!line3) return owner;
  ++line3;
  const char* end = std::strchr(line3, '\n');
  // Only a whole line counts: a record being written may be cut short.
  if (end) owner.Socket.assign(line3, end);
  return owner;
}

// A recorded channel is used only where only this user could have made it: a
// socket of our name in a folder private to this user.
bool Trusted(const std::string& socket) {
  const std::size_t slash = socket.rfind('/');
  if (socket.empty() || socket[0] != '/' || slash == std::string::npos || socket.size() > SocketPathMax) return false;
  const std::string dir = slash == 0 ? "/" : socket.substr(0, slash);
  return socket.substr(slash + 1) == std::string(InstanceName) + ".sock" && WhyNotPrivate(dir).empty();
}

sockaddr_un SocketAddress(const std::string& path) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // The guard refuses a folder whose socket path does not fit whole.
  std::memcpy(a.sun_path, path.c_str(), std::min(path.size(), SocketPathMax));
  return a;
}
}  // namespace

// The folder under the password database's home, made private where missing
// (the home itself never is). "" when there is no such home, or it is `chosen`
// itself; why one that exists cannot be used goes to `problem`.
std::string HomeInstanceDir(const char* passwdHome, const std::string& chosen, std::string& problem) {
  if (!passwdHome || passwdHome[0] != '/') return "";
  struct stat st {};
  if (::stat(passwdHome, &st) != 0 || !S_ISDIR(st.st_mode)) return "";  // no home to speak of
  std::string why;
  // The environment plays no part here: the cache folder by the home alone.
  const std::string dir = LockFolder(UserCacheDir(nullptr, passwdHome), why);
  if (!why.empty()) {
    AddProblem(problem, "the one-copy lock in the home folder is not used: " + why);
    return "";
  }
  return !chosen.empty() && SameFolder(chosen, dir) ? "" : dir;
}

TInstancePlace ChooseInstancePlace(const char* runtimeDir, const char* cacheHome, const char* home,
                                   const char* passwdHome) {
  TInstancePlace place;
  const auto withHome = [&] {
    place.HomeDir = HomeInstanceDir(passwdHome, place.Dir, place.Problem);
    return place;
  };
  if (Set(runtimeDir)) {
    const std::string why = WhyNotPrivate(runtimeDir);
    if (why.empty()) {
      place.Dir = runtimeDir;
      return withHome();
    }
    place.Problem = "XDG_RUNTIME_DIR is not used: " + why;
  }
  const std::string cache = UserCacheDir(cacheHome, home);
  const auto refuse = [&](const std::string& why) {
    AddProblem(place.Problem, why);
    return withHome();
  };
  if (cache.empty()) return refuse("no home folder to keep the one-copy lock in");
  std::string why;
  const std::string dir = LockFolder(cache, why);
  if (!why.empty()) return refuse(why);
  place.Dir = dir;
  if (!place.Problem.empty()) place.Problem += "; the one-copy lock is kept in " + dir;
  return withHome();
}

// The lock files and the channel.
struct TInstanceGuard::TState {
  explicit TState(TInstancePlace& place) : Place(place) {}
  ~TState() {
    if (Channel >= 0) ::close(Channel);
    if (HomeLock >= 0) ::close(HomeLock);
    if (Lock >= 0) ::close(Lock);
  }
  bool TryLock();
  void Listen();
  void Record(int lock) const;
  std::string PathOf(const char* ext) const { return InstanceFile(Place.Dir, ext); }

  TInstancePlace& Place;
  int Lock = -1;      // in Dir
  int HomeLock = -1;  // in HomeDir
  int Held = -1;      // a later copy: the lock another copy holds
  int Channel = -1;   // the first copy's listening socket
};

TInstanceGuard::TInstanceGuard()
    : TInstanceGuard(ChooseInstancePlace(std::getenv("XDG_RUNTIME_DIR"), std::getenv("XDG_CACHE_HOME"),
                                         std::getenv("HOME"), PasswdHomeDir().c_str())) {}

TInstanceGuard::TInstanceGuard(TInstancePlace place) : FPlace(std::move(place)), F(std::make_unique<TState>(FPlace)) {
  // A socket path cut short would name another file: no rule rather than that.
  if (!FPlace.Dir.empty() && InstanceFile(FPlace.Dir, ".sock").size() > SocketPathMax) {
    AddProblem(FPlace.Dir + " is too long a path for the one-copy socket");
    FPlace.Dir.clear();
  }
}

TInstanceGuard::~TInstanceGuard() = default;

void TInstanceGuard::AddProblem(const std::string& problem) { ::AddProblem(FPlace.Problem, problem); }

bool TInstanceGuard::Acquire() {
  if (FPlace.Dir.empty()) {
    if (!FPlace.Problem.empty()) FPlace.Problem += "; this copy runs without the one-copy rule";
    return true;
  }
  const std::string path = F->PathOf(".lock");
  F->Lock = OpenLock(path);
  if (F->Lock < 0) {
    AddProblem(path + ": " + std::strerror(errno) + "; this copy runs without the one-copy rule");
    return true;
  }
  if (!FPlace.HomeDir.empty()) {
    const std::string home = InstanceFile(FPlace.HomeDir, ".lock");
    F->HomeLock = OpenLock(home);
    if (F->HomeLock < 0) AddProblem(home + ": " + std::strerror(errno) + "; the one-copy lock in the home folder is not used");
  }
  return F->TryLock();
}

bool TInstanceGuard::TState::TryLock() {
  // Both locks or none: one held elsewhere makes this a later copy, which
  // keeps neither, so it never stands in the way of a copy of its own kind.
  if (::flock(Lock, LOCK_EX | LOCK_NB) != 0) {
    Held = Lock;
    return false;
  }
  if (HomeLock >= 0 && ::flock(HomeLock, LOCK_EX | LOCK_NB) != 0) {
    ::flock(Lock, LOCK_UN);
    Held = HomeLock;
    return false;
  }
  Held = -1;
  // What an older record says is no longer true.
  for (int lock : {Lock, HomeLock})
    if (lock >= 0) (void)!::ftruncate(lock, 0);
  Listen();
  for (int lock : {Lock, HomeLock})
    if (lock >= 0) Record(lock);
  return true;
}

// Who holds the lock, for the message of a later copy, and where it listens.
void TInstanceGuard::TState::Record(int lock) const {
  const char* display = std::getenv("DISPLAY");
  const std::string owner = std::to_string(::getpid()) + "\n" + (display ? display : "") + "\n" +
                            (Channel >= 0 ? PathOf(".sock") : "") + "\n";
  if (::ftruncate(lock, 0) == 0) (void)!::pwrite(lock, owner.data(), owner.size(), 0);
}

void TInstanceGuard::TState::Listen() {
  // Holding the lock, the socket name is ours: a stale one is from a copy that
  // died. So is an empty folder there; anything else in the way is reported.
  const std::string sock = PathOf(".sock");
  if (::unlink(sock.c_str()) != 0 && (errno == EISDIR || errno == EPERM)) ::rmdir(sock.c_str());
  struct stat st {};
  if (::lstat(sock.c_str(), &st) == 0) {
    ::AddProblem(Place.Problem, sock + (S_ISDIR(st.st_mode) ? " is a folder" : " cannot be removed") +
                                    "; a copy started later cannot bring this one to the front");
    return;
  }
  Channel = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const sockaddr_un a = SocketAddress(sock);
  if (Channel < 0 || ::bind(Channel, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(Channel, 4) != 0) {
    ::AddProblem(Place.Problem,
                 sock + ": " + std::strerror(errno) + "; a copy started later cannot bring this one to the front");
    if (Channel >= 0) ::close(Channel);
    Channel = -1;
  }
}

TRestoreAnswer TInstanceGuard::SendRestoreRequest() {
  TRestoreAnswer answer;
  if (F->Lock < 0) return answer;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(RestoreWaitMs);
  for (;;) {
    if (F->TryLock()) {
      answer.Kind = TRestoreAnswer::NowFirst;
      return answer;
    }
    // The copy that holds the lock found held: its channel as it recorded it,
    // else the one beside the lock.
    const TOwner owner = ReadOwner(F->Held);
    if (owner.Pid > 0) {
      answer.Pid = owner.Pid;
      answer.Display = owner.Display;
    }
    if (MsUntil(deadline) == 0) return answer;
    const std::string sock =
        Trusted(owner.Socket) ? owner.Socket : F->Held == F->Lock ? F->PathOf(".sock") : std::string();
    // Never blocks: a first copy that is stopped with its queue full refuses at
    // once (EAGAIN), one that is starting or ending has no socket yet or any more.
    const int s = sock.empty() ? -1 : ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_un a = SocketAddress(sock);
    if (s >= 0 && ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) {
      // The connection is the request: the first copy, woken by it, may have
      // answered and closed before this byte goes out (the send then fails),
      // and its answer is still there to read.
      const char request = 'R';
      (void)!::send(s, &request, 1, MSG_NOSIGNAL);
      // Like a sent window message: wait until the first copy handled it.
      pollfd p{s, POLLIN, 0};
      char reply;
      if (::poll(&p, 1, MsUntil(deadline)) > 0 && ::read(s, &reply, 1) == 1) {
        ::close(s);
        answer.Kind = TRestoreAnswer::Answered;
        return answer;
      }
    }
    if (s >= 0) ::close(s);
    ::poll(nullptr, 0, std::min(50, MsUntil(deadline)));
  }
}

TWakeSource TInstanceGuard::RequestSource() const { return F->Channel >= 0 ? F->Channel : NoWakeSource; }

bool TInstanceGuard::TakeRestoreRequest() {
  if (F->Channel < 0) return false;
  bool requested = false;
  for (;;) {
    const int c = ::accept4(F->Channel, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) {
      // A request that cannot be taken (no descriptors left, say) would keep the
      // channel readable and the loop spinning: stop listening instead; later
      // copies then give up after their wait.
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED) StopListening();
      break;
    }
    ucred cred{};
    socklen_t len = sizeof cred;
    // Requests from another user are ignored.
    if (::getsockopt(c, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid()) {
      requested = true;
      // The asking copy may have given up waiting already: no SIGPIPE for that.
      const char done = 'D';
      (void)!::send(c, &done, 1, MSG_NOSIGNAL);
    }
    ::close(c);
  }
  return requested;
}

void TInstanceGuard::StopListening() {
  if (F->Channel < 0) return;
  ::close(F->Channel);
  F->Channel = -1;
  ::unlink(F->PathOf(".sock").c_str());
}
