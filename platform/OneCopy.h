#pragma once
// The one-copy rule. The first copy holds a lock that the system drops when the
// process ends, however it ends; later copies find it held and send the first
// one a request to restore itself. Lock and channel live in a folder only this
// user controls, so no other user can take the name first and switch the rule
// off: $XDG_RUNTIME_DIR when it is private, else $XDG_CACHE_HOME/plumbo or
// ~/.cache/plumbo, made with mode 0700.
#include <string>

// The folder for the lock and the channel, from the environment's values (null
// or "" for unset). Dir is "" when no folder will do; Problem then says why,
// and also says why a set XDG_RUNTIME_DIR was passed over.
struct TInstancePlace {
  std::string Dir;
  std::string Problem;
};
TInstancePlace ChooseInstancePlace(const char* runtimeDir, const char* cacheHome, const char* home);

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
  bool Acquire();
  // Second copy: sends the restore request and waits for the answer, at most
  // RestoreWaitMs in all and never blocked by a first copy that does not read.
  // A first copy that ends meanwhile hands the lock over.
  TRestoreAnswer SendRestoreRequest();
  // First copy, each turn of the loop: true when a request from this user came.
  bool TakeRestoreRequest();
  // Readable when a request waits; -1 when none can come.
  int RequestDescriptor() const { return FListen; }
  // First copy, ending: no more requests are answered, so a copy started now
  // waits for the lock instead.
  void StopListening();

  static constexpr int RestoreWaitMs = 2000;

 private:
  bool TryLock();
  void Listen();
  std::string PathOf(const char* ext) const;

  TInstancePlace FPlace;
  int FLock = -1;
  int FListen = -1;
};
