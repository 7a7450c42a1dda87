#include "platform/OneCopy.h"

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

#include "platform/UserData.h"

namespace {
const char* const InstanceName = "plumbobbbbjklaewt";

std::string SocketPath(const std::string& dir) { return dir + "/" + InstanceName + ".sock"; }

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
  if (SocketPath(dir).size() > SocketPathMax) return dir + " is too long a path for the one-copy socket";
  return "";
}

bool Set(const char* value) { return value && *value; }

int MsUntil(std::chrono::steady_clock::time_point t) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t - std::chrono::steady_clock::now());
  return left.count() > 0 ? int(left.count()) : 0;
}

sockaddr_un SocketAddress(const std::string& path) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // The guard refuses a folder whose socket path does not fit whole.
  std::memcpy(a.sun_path, path.c_str(), std::min(path.size(), SocketPathMax));
  return a;
}
}  // namespace

TInstancePlace ChooseInstancePlace(const char* runtimeDir, const char* cacheHome, const char* home) {
  TInstancePlace place;
  if (Set(runtimeDir)) {
    const std::string why = WhyNotPrivate(runtimeDir);
    if (why.empty()) {
      place.Dir = runtimeDir;
      return place;
    }
    place.Problem = "XDG_RUNTIME_DIR is not used: " + why;
  }
  const std::string cache = UserCacheDir(cacheHome, home);
  const auto refuse = [&](const std::string& why) {
    place.Problem += (place.Problem.empty() ? "" : "; ") + why;
    return place;
  };
  if (cache.empty()) return refuse("no home folder to keep the one-copy lock in");
  const std::string dir = cache == "/" ? "/plumbo" : cache + "/plumbo";
  // Made private where missing (the home itself never is); why one could not
  // be made is what to report.
  for (const std::string& d : {cache, dir})
    if (::mkdir(d.c_str(), 0700) != 0 && errno != EEXIST) return refuse(d + ": " + std::strerror(errno));
  const std::string why = WhyNotPrivate(dir);
  if (!why.empty()) return refuse(why);
  place.Dir = dir;
  if (!place.Problem.empty()) place.Problem += "; the one-copy lock is kept in " + dir;
  return place;
}

TInstanceGuard::TInstanceGuard()
    : TInstanceGuard(
          ChooseInstancePlace(std::getenv("XDG_RUNTIME_DIR"), std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"))) {}

TInstanceGuard::TInstanceGuard(TInstancePlace place) : FPlace(std::move(place)) {
  // A socket path cut short would name another file: no rule rather than that.
  if (!FPlace.Dir.empty() && SocketPath(FPlace.Dir).size() > SocketPathMax) {
    FPlace.Problem += (FPlace.Problem.empty() ? "" : "; ") + FPlace.Dir + " is too long a path for the one-copy socket";
    FPlace.Dir.clear();
  }
}

TInstanceGuard::~TInstanceGuard() {
  if (FListen >= 0) ::close(FListen);
  if (FLock >= 0) ::close(FLock);
}

std::string TInstanceGuard::PathOf(const char* ext) const { return FPlace.Dir + "/" + InstanceName + ext; }

bool TInstanceGuard::Acquire() {
  if (FPlace.Dir.empty()) {
    if (!FPlace.Problem.empty()) FPlace.Problem += "; this copy runs without the one-copy rule";
    return true;
  }
  const std::string path = PathOf(".lock");
  FLock = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  struct stat st {};
  if (FLock >= 0 && (::fstat(FLock, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(FLock);
    FLock = -1;
    errno = EINVAL;
  }
  if (FLock < 0) {
    FPlace.Problem += (FPlace.Problem.empty() ? "" : "; ") + path + ": " + std::strerror(errno) +
                      "; this copy runs without the one-copy rule";
    return true;
  }
  return TryLock();
}

bool TInstanceGuard::TryLock() {
  if (::flock(FLock, LOCK_EX | LOCK_NB) != 0) return false;
  // Who holds it, for the message of a later copy.
  const char* display = std::getenv("DISPLAY");
  const std::string owner = std::to_string(::getpid()) + "\n" + (display ? display : "") + "\n";
  if (::ftruncate(FLock, 0) == 0) (void)!::pwrite(FLock, owner.data(), owner.size(), 0);
  Listen();
  return true;
}

void TInstanceGuard::Listen() {
  // Holding the lock, the socket name is ours: a stale one is from a copy that died.
  const std::string sock = PathOf(".sock");
  ::unlink(sock.c_str());
  FListen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const sockaddr_un a = SocketAddress(sock);
  if (FListen >= 0 && (::bind(FListen, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
                       ::listen(FListen, 4) != 0)) {
    ::close(FListen);
    FListen = -1;
  }
}

TRestoreAnswer TInstanceGuard::SendRestoreRequest() {
  TRestoreAnswer answer;
  if (FLock < 0) return answer;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(RestoreWaitMs);
  const sockaddr_un a = SocketAddress(PathOf(".sock"));
  for (;;) {
    char owner[256] = "";
    const ssize_t n = ::pread(FLock, owner, sizeof owner - 1, 0);
    if (n > 0) {
      owner[n] = 0;
      answer.Pid = std::atoi(owner);
      const char* line2 = std::strchr(owner, '\n');
      answer.Display = line2 ? std::string(line2 + 1, std::strcspn(line2 + 1, "\n")) : "";
    }
    if (TryLock()) {
      answer.Kind = TRestoreAnswer::NowFirst;
      return answer;
    }
    if (MsUntil(deadline) == 0) return answer;
    // Never blocks: a first copy that is stopped with its queue full refuses at
    // once (EAGAIN), one that is starting or ending has no socket yet or any more.
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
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

bool TInstanceGuard::TakeRestoreRequest() {
  if (FListen < 0) return false;
  bool requested = false;
  for (;;) {
    const int c = ::accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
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
  if (FListen < 0) return;
  ::close(FListen);
  FListen = -1;
  ::unlink(PathOf(".sock").c_str());
}
