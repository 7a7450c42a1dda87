#pragma once
// TGame: what the main window needs of a game, whichever type it plays: start
// one, move, turn and drop the piece, step it down, draw the bucket and the
// preview, read the counters, halt play, and hear what happens.
#include <cstdint>
#include <functional>

#include "engine/PlayEvent.h"

class TGame {
 public:
  using TNotifyEvent = std::function<void(TGame& sender)>;

  virtual ~TGame() = default;
  TGame() = default;
  TGame(const TGame&) = delete;
  TGame& operator=(const TGame&) = delete;

  virtual void NewGame() = 0;
  virtual void StepDown() = 0;  // one gravity step; also the fast-down action
  virtual void MoveLeft() = 0;
  virtual void MoveRight() = 0;
  virtual void Rotate() = 0;    // counter-clockwise
  virtual void RotateCW() = 0;  // clockwise, by the same fitting rule
  virtual void Drop() = 0;      // falls as far as it fits; locks at the next step
  virtual void DrawBucket() = 0;
  virtual void DrawNext() = 0;

  virtual std::int32_t Score() const = 0;
  virtual std::int32_t Lines() const = 0;
  virtual std::int32_t Level() const = 0;
  virtual bool Paused() const = 0;    // nothing moves
  virtual bool GameOver() const = 0;  // no game running
  virtual void SetPaused(bool paused) = 0;
  virtual void EndGame() = 0;  // the player's quit ends a running game

  TNotifyEvent OnChange;    // score, lines or level may have changed
  TNotifyEvent OnGameOver;  // a new piece found no room
  TNotifyEvent OnLine;      // once for every row removed
  std::function<void(TPlayEvent)> OnPlay;

 protected:
  void Fire(const TNotifyEvent& event) {
    if (event) event(*this);
  }
  void Play(TPlayEvent event) {
    if (OnPlay) OnPlay(event);
  }
};
