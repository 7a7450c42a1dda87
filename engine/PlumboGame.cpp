#include "engine/PlumboGame.h"

namespace {

// Plumbo's engine gains its clockwise turn and its play events on their own
// lines of work; each is passed on from the moment the engine has it.
template <class E>
void PassPlay(E& engine, std::function<void(TPlayEvent)> play) {
  if constexpr (requires { engine.OnPlay = play; }) engine.OnPlay = std::move(play);
}

template <class E>
void TurnClockwise(E& engine) {
  if constexpr (requires { engine.RotateCW(); }) engine.RotateCW();
}

}  // namespace

TPlumboGame::TPlumboGame(TCanvas& bucketBox, TCanvas& nextBox, const TImageList& images)
    : FEngine(bucketBox, nextBox, images) {
  FEngine.OnChange = [this](TPlumbo&) { Fire(OnChange); };
  FEngine.OnGameOver = [this](TPlumbo&) { Fire(OnGameOver); };
  FEngine.OnLine = [this](TPlumbo&) { Fire(OnLine); };
  PassPlay(FEngine, [this](TPlayEvent e) { Play(e); });
}

void TPlumboGame::RotateCW() { TurnClockwise(FEngine); }
