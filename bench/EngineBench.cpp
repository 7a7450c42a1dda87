// The engine's drawing against the floor of copying the same pixels with memcpy,
// and the hexagonal game's beside Plumbo's (BM_Six*): the same moves, repaints,
// locks and whole games.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "assets/HexTiles.h"
#include "assets/Tiles.h"
#include "engine/Blocks.h"
#include "engine/Plumbo.h"
#include "engine/Sixtile.h"

namespace {

struct Rig {
  Rig() : bucket(160, 400), next(64, 64), bc(bucket), nc(next), tiles(16, 16), engine(bc, nc, tiles) {
    MakeTileSet(tiles);
    engine.PieceSource = [] { return 1; };  // bars, so moves never run into a wall quickly
  }
  TBitmap bucket, next;
  TCanvas bc, nc;
  TImageList tiles;
  TPlumbo engine;
};

// Copies `squares` 16 x 16 tiles' worth of pixels row by row, as the canvas would.
void CopyFloor(benchmark::State& state, int squares) {
  std::vector<std::uint32_t> src(256), dst(160 * 400);
  for (auto _ : state) {
    for (int s = 0; s < squares; ++s)
      for (int y = 0; y < 16; ++y)
        std::memcpy(dst.data() + ((s % 10) * 16 + (s / 10 % 25) * 16 * 160 + y * 160) % (160 * 384),
                    src.data() + y * 16, 64);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * squares * 1024);
}

void BM_Move(benchmark::State& state) {
  Rig rig;
  rig.engine.NewGame();
  bool right = true;
  for (auto _ : state) {
    right ? rig.engine.MoveRight() : rig.engine.MoveLeft();
    right = !right;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 8 * 1024);
}
BENCHMARK(BM_Move);
void BM_MoveFloor(benchmark::State& state) { CopyFloor(state, 8); }
BENCHMARK(BM_MoveFloor);

void BM_FullRepaint(benchmark::State& state) {
  Rig rig;
  rig.engine.NewGame();
  for (auto _ : state) rig.engine.DrawBucket();
  state.SetBytesProcessed(int64_t(state.iterations()) * 250 * 1024);
}
BENCHMARK(BM_FullRepaint);
void BM_FullRepaintFloor(benchmark::State& state) { CopyFloor(state, 250); }
BENCHMARK(BM_FullRepaintFloor);

// A lock: the piece placed, the whole bucket repainted, the next piece shown.
void BM_Lock(benchmark::State& state) {
  Rig rig;
  rig.engine.NewGame();
  for (auto _ : state) {
    state.PauseTiming();
    rig.engine.NewGame();
    rig.engine.Drop();
    state.ResumeTiming();
    rig.engine.StepDown();
  }
}
BENCHMARK(BM_Lock);

// Whole games by a simple player that spreads pieces over the columns.
void BM_WholeGame(benchmark::State& state) {
  Rig rig;
  RandomizePieces(1);
  rig.engine.PieceSource = RandomPiece;
  int64_t pieces = 0;
  for (auto _ : state) {
    rig.engine.NewGame();
    int n = 0;
    while (!rig.engine.GameOver()) {
      const int target = n++ % 9 - 1;
      for (int i = 0; i < n % 4; ++i) rig.engine.Rotate();
      for (int i = 0; i < 10 && rig.engine.Col() > target; ++i) rig.engine.MoveLeft();
      for (int i = 0; i < 10 && rig.engine.Col() < target; ++i) rig.engine.MoveRight();
      rig.engine.Drop();
      rig.engine.StepDown();
    }
    pieces += n;
  }
  state.counters["pieces/game"] = double(pieces) / double(state.iterations());
}
BENCHMARK(BM_WholeGame);

struct SixRig {
  SixRig()
      : bucket(160, 401), next(64, 64), bc(bucket), nc(next), tiles(HexWidth, HexHeight), engine(bc, nc, tiles) {
    MakeHexTileSet(tiles);
    engine.PieceSource = [] { return 3; };  // a flat piece, with room to move both ways
  }
  TBitmap bucket, next;
  TCanvas bc, nc;
  TImageList tiles;
  TSixtile engine;
};

void BM_SixMove(benchmark::State& state) {
  SixRig rig;
  rig.engine.NewGame();
  for (int i = 0; i < 6; ++i) rig.engine.StepDown();
  bool right = true;
  for (auto _ : state) {
    right ? rig.engine.MoveRight() : rig.engine.MoveLeft();
    right = !right;
  }
}
BENCHMARK(BM_SixMove);

void BM_SixTurn(benchmark::State& state) {
  SixRig rig;
  rig.engine.NewGame();
  for (int i = 0; i < 6; ++i) rig.engine.StepDown();
  for (auto _ : state) rig.engine.Rotate();
}
BENCHMARK(BM_SixTurn);

void BM_SixFullRepaint(benchmark::State& state) {
  SixRig rig;
  rig.engine.NewGame();
  for (auto _ : state) rig.engine.DrawBucket();
}
BENCHMARK(BM_SixFullRepaint);

void BM_SixLock(benchmark::State& state) {
  SixRig rig;
  for (auto _ : state) {
    state.PauseTiming();
    rig.engine.NewGame();
    rig.engine.Drop();
    state.ResumeTiming();
    rig.engine.StepDown();
  }
}
BENCHMARK(BM_SixLock);

// Whole games by the same simple player: pieces spread over the columns.
void BM_SixWholeGame(benchmark::State& state) {
  SixRig rig;
  RandomizePieces(1);
  rig.engine.PieceSource = RandomPiece;
  int64_t pieces = 0;
  for (auto _ : state) {
    rig.engine.NewGame();
    int n = 0;
    while (!rig.engine.GameOver()) {
      const int target = n++ % 13;
      for (int i = 0; i < n % 6; ++i) rig.engine.Rotate();
      for (int i = 0; i < 13 && rig.engine.Col() > target; ++i) rig.engine.MoveLeft();
      for (int i = 0; i < 13 && rig.engine.Col() < target; ++i) rig.engine.MoveRight();
      rig.engine.Drop();
      rig.engine.StepDown();
    }
    pieces += n;
  }
  state.counters["pieces/game"] = double(pieces) / double(state.iterations());
}
BENCHMARK(BM_SixWholeGame);

}  // namespace
