#include "platform/System.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#ifndef PLUMBO_VERSION
#define PLUMBO_VERSION ""
#endif

std::string GetExePath() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, std::size_t(n)) : std::string();
}

std::string ExecutableVersion() { return PLUMBO_VERSION; }

namespace {
const char* const InstanceName = "plumbobbbbjklaewt";

// A directory of ours alone: made with mode 0700 if missing, refused if it is a
// link, belongs to someone else, or others may write in it.
bool PrivateDir(const std::string& dir) {
  ::mkdir(dir.c_str(), 0700);
  struct stat st {};
  return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 022) == 0;
}

sockaddr_un SocketAddress(const std::string& path) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  return a;
}
}  // namespace

TInstanceGuard::TInstanceGuard() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string base = runtime && *runtime ? runtime : "/tmp/plumbo-" + std::to_string(::getuid());
  if (!runtime || !*runtime) {
    if (!PrivateDir(base)) return;
  }
  FDir = base;
}

TInstanceGuard::~TInstanceGuard() {
  if (FListen >= 0) ::close(FListen);
  if (FLock >= 0) ::close(FLock);
}

bool TInstanceGuard::Acquire() {
  if (FDir.empty()) return true;
  const std::string lockPath = FDir + "/" + InstanceName + ".lock";
  FLock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (FLock < 0) return true;
  if (::flock(FLock, LOCK_EX | LOCK_NB) != 0) {
    ::close(FLock);
    FLock = -1;
    return false;
  }
  // Holding the lock, the socket name is ours: a stale one is from a copy that died.
  const std::string sock = FDir + "/" + InstanceName + ".sock";
  ::unlink(sock.c_str());
  FListen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const sockaddr_un a = SocketAddress(sock);
  if (FListen >= 0 && (::bind(FListen, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
                       ::listen(FListen, 4) != 0)) {
    ::close(FListen);
    FListen = -1;
  }
  return true;
}

void TInstanceGuard::SendRestoreRequest() {
  if (FDir.empty()) return;
  const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return;
  const sockaddr_un a = SocketAddress(FDir + "/" + InstanceName + ".sock");
  if (::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) {
    // The connection is the request: the first copy, woken by it, may have
    // answered and closed before this byte goes out (the send then fails), and
    // its answer is still there to read.
    const char request = 'R';
    (void)!::send(s, &request, 1, MSG_NOSIGNAL);
    // Like a sent window message: wait (briefly) until the first copy handled it.
    pollfd p{s, POLLIN, 0};
    char answer;
    if (::poll(&p, 1, 2000) > 0) (void)!::read(s, &answer, 1);
  }
  ::close(s);
}

bool TInstanceGuard::TakeRestoreRequest() {
  if (FListen < 0) return false;
  bool requested = false;
  for (;;) {
    const int c = ::accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) break;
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
