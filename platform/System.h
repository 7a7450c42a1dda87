#pragma once
// What the game asks of the operating system: its own path and version, and
// the rule that only one copy runs per user.
#include <string>

std::string GetExePath();
// The version the build stamped into the executable ("" when it has none).
std::string ExecutableVersion();

// The one-copy rule. The first copy holds a lock that the system drops when the
// process ends, however it ends; later copies find it held and send the first
// one a request to restore itself. Both live in a directory only this user can
// use ($XDG_RUNTIME_DIR, or one made for the user under /tmp).
class TInstanceGuard {
 public:
  TInstanceGuard();
  ~TInstanceGuard();
  TInstanceGuard(const TInstanceGuard&) = delete;
  TInstanceGuard& operator=(const TInstanceGuard&) = delete;

  // True for the first copy. Any failure to set up the lock counts as first.
  bool Acquire();
  // Second copy: sends the restore request and waits briefly for the answer.
  void SendRestoreRequest();
  // First copy, each turn of the loop: true when a request from this user came.
  bool TakeRestoreRequest();
  // Readable when a request waits; -1 if requests cannot come.
  int RequestDescriptor() const { return FListen; }

 private:
  std::string FDir;
  int FLock = -1;
  int FListen = -1;
};
