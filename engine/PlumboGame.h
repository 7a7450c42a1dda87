#pragma once
// TPlumboGame: Plumbo's engine seen as a TGame. It owns the TPlumbo, whose
// names and rules stay its own, and passes its events on.
#include "engine/Game.h"
#include "engine/Plumbo.h"

class TPlumboGame : public TGame {
 public:
  TPlumboGame(TCanvas& bucketBox, TCanvas& nextBox, const TImageList& images);

  void NewGame() override { FEngine.NewGame(); }
  void StepDown() override { FEngine.StepDown(); }
  void MoveLeft() override { FEngine.MoveLeft(); }
  void MoveRight() override { FEngine.MoveRight(); }
  void Rotate() override { FEngine.Rotate(); }
  void RotateCW() override;
  void Drop() override { FEngine.Drop(); }
  void DrawBucket() override { FEngine.DrawBucket(); }
  void DrawNext() override { FEngine.DrawNext(); }

  std::int32_t Score() const override { return FEngine.Score(); }
  std::int32_t Lines() const override { return FEngine.Lines(); }
  std::int32_t Level() const override { return FEngine.Level(); }
  bool Paused() const override { return FEngine.Paused(); }
  bool GameOver() const override { return FEngine.GameOver(); }
  void SetPaused(bool paused) override { FEngine.SetPaused(paused); }
  void EndGame() override { FEngine.EndGame(); }

  TPlumbo& Engine() { return FEngine; }

 private:
  TPlumbo FEngine;
};
