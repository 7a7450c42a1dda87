// Renders the sound of a scripted game to a WAV file, to listen to and to
// inspect (`sox game.wav -n stat`, `sox game.wav -n spectrogram`): a small
// player plays a real game on the engine with both switches on, moving and
// turning each piece to a good place and dropping it; after a while it stops
// trying, the stack tops out, the game ends and a high score is entered.
//   plumbo_render OUT.wav [SECONDS_OF_GOOD_PLAY [both|music|effects]]
//   plumbo_render OUT.wav cues      every effect alone, in turn, with its peak
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/Tiles.h"
#include "engine/Blocks.h"
#include "engine/Plumbo.h"
#include "sound/Sounds.h"

namespace {

using TGrid = std::vector<std::vector<bool>>;  // [col][row], true: taken

// How good a place is for the player: fewer holes, a lower and flatter stack,
// more rows removed.
double Rate(TGrid g, int piece, int rotation, int col, bool& fits) {
  fits = false;
  auto free = [&](int row) {
    for (const TPieceCell& c : PieceCells(piece, rotation)) {
      const int x = col + c.X, y = row + c.Y;
      if (x < 0 || x >= BucketCols || y >= BucketRows || (y >= 0 && g[std::size_t(x)][std::size_t(y)])) return false;
    }
    return true;
  };
  if (!free(0)) return 0;
  int row = 0;
  while (free(row + 1)) ++row;
  fits = true;
  for (const TPieceCell& c : PieceCells(piece, rotation)) g[std::size_t(col + c.X)][std::size_t(row + c.Y)] = true;
  int lines = 0;
  for (int r = 0; r < BucketRows; ++r) {
    bool full = true;
    for (int c = 0; c < BucketCols; ++c) full = full && g[std::size_t(c)][std::size_t(r)];
    lines += full;
  }
  int holes = 0, height = 0, bumps = 0, last = -1;
  for (int c = 0; c < BucketCols; ++c) {
    int top = BucketRows;
    for (int r = 0; r < BucketRows; ++r)
      if (g[std::size_t(c)][std::size_t(r)]) {
        if (top == BucketRows) top = r;
      } else if (top < r) {
        ++holes;
      }
    const int h = BucketRows - top;
    height += h;
    if (last >= 0) bumps += std::abs(h - last);
    last = h;
  }
  return 0.76 * lines - 0.51 * height - 0.36 * holes - 0.18 * bumps;
}

void WriteWav(const std::string& path, const std::vector<std::int16_t>& samples) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(path.c_str());
    std::exit(1);
  }
  const auto u32 = [&](std::uint32_t v) {
    const unsigned char b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  const auto u16 = [&](std::uint16_t v) {
    const unsigned char b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  const std::uint32_t bytes = std::uint32_t(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16), u16(1), u16(2), u32(AudioRate), u32(AudioRate * 4), u16(4), u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  for (std::int16_t s : samples) u16(std::uint16_t(s));
  if (std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

// Each effect alone, 0.6 s apart, with its peak and length on standard output.
int RenderCues(const std::string& path) {
  static const char* const names[] = {"move",   "turn",   "land",   "drop",     "lines1",   "lines2",
                                      "lines3", "lines4", "levelup", "gameover", "highscore"};
  TMixer mixer(PlumboSounds());
  std::vector<std::int16_t> out;
  for (int cue = 0; cue < int(TSound::Count); ++cue) {
    mixer.Post({TSoundCommand::Cue, cue});
    int peak = 0, last = 0;
    for (int block = 0; block < 60; ++block) {
      std::vector<std::int16_t> b(2 * AudioBlockFrames);
      mixer.Render(b.data(), AudioBlockFrames);
      for (std::size_t i = 0; i < b.size(); ++i) {
        peak = std::max(peak, std::abs(int(b[i])));
        if (b[i] != 0) last = block * AudioBlockFrames + int(i / 2);
      }
      out.insert(out.end(), b.begin(), b.end());
    }
    std::printf("%-10s peak %.3f  %4d ms\n", names[cue], peak / 32767.0, last * 1000 / AudioRate);
  }
  WriteWav(path, out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: plumbo_render OUT.wav [SECONDS_OF_GOOD_PLAY [both|music|effects]]\n");
    return 2;
  }
  if (argc > 2 && std::string(argv[2]) == "cues") return RenderCues(argv[1]);
  const double goodSeconds = argc > 2 ? std::atof(argv[2]) : 60;
  const std::string switches = argc > 3 ? argv[3] : "both";
  const bool music = switches != "effects", effects = switches != "music";
  TBitmap bucket(160, 400), next(64, 64);
  TCanvas bucketCanvas(bucket), nextCanvas(next);
  TImageList tiles(16, 16);
  MakeTileSet(tiles);
  TPlumbo engine(bucketCanvas, nextCanvas, tiles);
  RandomizePieces(2026);

  TMixer mixer(PlumboSounds());
  std::vector<std::int16_t> out;
  std::int64_t nowMs = 0;
  // The two switches, as the game applies them.
  const auto post = [&](TSoundCommand c) {
    if (c.Kind == TSoundCommand::Cue ? effects : music) mixer.Post(c);
  };
  // Lets the sound run on to a game time, in the device's 10 ms blocks.
  const auto runTo = [&](std::int64_t ms) {
    while (nowMs < ms) {
      std::vector<std::int16_t> block(2 * AudioBlockFrames);
      mixer.Render(block.data(), AudioBlockFrames);
      out.insert(out.end(), block.begin(), block.end());
      nowMs += 10;
    }
  };
  bool landed = true;
  engine.OnPlay = [&](TPlayEvent e) {
    post({TSoundCommand::Cue, int(SoundOf(e))});
    if (e == TPlayEvent::Land) landed = true;
    if (e == TPlayEvent::LevelUp) post({TSoundCommand::Tempo, 0, TuneTempo(engine.Level())});
  };

  runTo(300);
  engine.NewGame();
  post({TSoundCommand::Restart});
  post({TSoundCommand::Music, 1});
  std::vector<void (TPlumbo::*)()> plan;  // the moves left for this piece
  std::int64_t nextAction = nowMs + 200;
  int ticks = 0;
  for (std::int64_t t = nowMs; !engine.GameOver() && t < 600000; t += 10) {
    runTo(t);
    if (landed && !engine.Paused()) {
      landed = false;
      plan.clear();
      if (t < std::int64_t(goodSeconds * 1000)) {
        TGrid g(BucketCols, std::vector<bool>(BucketRows, false));
        for (int c = 0; c < BucketCols; ++c)
          for (int r = 0; r < BucketRows; ++r) g[std::size_t(c)][std::size_t(r)] = engine.Cell(c, r) != 0;
        for (const TPieceCell& c : PieceCells(engine.Piece(), engine.Rotation()))
          g[std::size_t(engine.Col() + c.X)][std::size_t(engine.Row() + c.Y)] = false;
        double best = -1e9;
        int bestRot = 0, bestCol = engine.Col();
        for (int rot = 0; rot < 4; ++rot)
          for (int col = -2; col < BucketCols; ++col) {
            bool fits;
            const double r = Rate(g, engine.Piece(), rot, col, fits);
            if (fits && r > best) best = r, bestRot = rot, bestCol = col;
          }
        for (int i = 0; i < bestRot; ++i) plan.push_back(&TPlumbo::Rotate);
        for (int c = engine.Col(); c != bestCol; c += bestCol > c ? 1 : -1)
          plan.push_back(bestCol > c ? &TPlumbo::MoveRight : &TPlumbo::MoveLeft);
      }
      plan.push_back(&TPlumbo::Drop);
      nextAction = t + 160;
    }
    if (!plan.empty() && t >= nextAction) {
      (engine.*plan.front())();
      plan.erase(plan.begin());
      nextAction = t + 70;
    }
    if (t % 50 == 0 && ++ticks > 10 - engine.Level()) {  // the window's gravity clock
      ticks = 0;
      engine.StepDown();
    }
  }
  // The end: the tune stops, the end sounds, a name is entered, the high score sounds.
  post({TSoundCommand::Music, 0});
  runTo(nowMs + 1500);
  post({TSoundCommand::Cue, int(TSound::HighScore)});
  runTo(nowMs + 1200);
  WriteWav(argv[1], out);
  std::printf("%s: %.1f s, score %d, %d rows, level %d\n", argv[1], double(out.size() / 2) / AudioRate,
              engine.Score(), engine.Lines(), engine.Level());
  return 0;
}
