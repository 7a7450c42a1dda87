#pragma once
// The one-copy rule. The first copy holds a lock that the system drops when the
// process ends, however it ends; later copies find it held and send the first
// one a request to restore itself. Lock and channel live in a folder only this
// user controls, so no other user can take the name first and switch the rule
// off: $XDG_RUNTIME_DIR when it is private, else $XDG_CACHE_HOME/plumbo or
// ~/.cache/plumbo, made with mode 0700.
//
// That folder follows the environment, which differs between a desktop and an
// ssh, su or cron shell of the same user. So the first copy also holds a lock in
// a folder that follows the password database's home alone (<home>/.cache/plumbo,
// private like the other): a copy that finds either lock held is a later copy,
// and finds the first copy's channel through what the held lock file records.
#include <memory>
#include <string>

#include "platform/os/WakeSource.h"

// The folders for the locks and the channel, from the environment's values
// (null or "" for unset) and the password database's home. Dir is "" when no
// folder will do; Problem then says why, and also says why a set
// XDG_RUNTIME_DIR or the home's folder was passed over. HomeDir is the home's
// folder, "" when it is Dir itself or cannot be used (no home: nobody's).
struct TInstancePlace {
  std::string Dir;
  std::string Problem = {};
  std::string HomeDir = {};
};
TInstancePlace ChooseInstancePlace(const char* runtimeDir, const char* cacheHome, const char* home,
                                   const char* passwdHome);

// What a second copy learned of the first.
struct TRestoreAnswer {
  enum TKind {
    Answered,  // the first copy came to the front
    Silent,    // it did not answer within the time limit (stopped, busy, ending)
    NowFirst,  // it ended meanwhile: this copy holds the lock now and runs
  } Kind = Silent;
  int Pid = 0;          // the first copy's process, 0 if unknown
  std::string Display;  // the display it runs on, "" if unknown
};

class TInstanceGuard {
 public:
  // The folder from this process's environment.
  TInstanceGuard();
  explicit TInstanceGuard(TInstancePlace place);
  ~TInstanceGuard();
  TInstanceGuard(const TInstanceGuard&) = delete;
  TInstanceGuard& operator=(const TInstanceGuard&) = delete;

  const TInstancePlace& Place() const { return FPlace; }
  // True for the first copy. Any failure to set up the lock counts as first.
  // Problems on the way (a lock that cannot be used, a channel that cannot be
  // opened) are added to Place().Problem.
  bool Acquire();
  // Second copy: sends the restore request and waits for the answer, at most
  // RestoreWaitMs in all and never blocked by a first copy that does not read.
  // A first copy that ends meanwhile hands the lock over.
  TRestoreAnswer SendRestoreRequest();
  // First copy, each turn of the loop: true when a request from this user came.
  bool TakeRestoreRequest();
  // Signalled when a request waits; NoWakeSource when none can come.
  TWakeSource RequestSource() const;
  // First copy, ending: no more requests are answered, so a copy started now
  // waits for the lock instead.
  void StopListening();

  static constexpr int RestoreWaitMs = 2000;

 private:
  // The system's own: lock files and a socket on POSIX, a named mutex and a
  // window for the request on Windows.
  struct TState;

  void AddProblem(const std::string& problem);

  TInstancePlace FPlace;
  std::unique_ptr<TState> F;
};
