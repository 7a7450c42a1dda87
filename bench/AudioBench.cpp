// The mixer's cost: one second of sound with the tune and four effects at
// once, against copying the same samples with memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "sound/Sounds.h"

namespace {

constexpr std::size_t SecondBytes = std::size_t(AudioRate) * 2 * sizeof(std::int16_t);

void BM_MixOneSecond(benchmark::State& state) {
  std::vector<std::int16_t> out(std::size_t(2 * AudioRate));
  TMixer mixer(PlumboSounds());
  mixer.Post({TSoundCommand::Music, 1});
  for (auto _ : state) {
    // Four effects at once, started anew every 0.3 s (each lasts up to 0.4 s).
    for (int block = 0; block < 100; ++block) {
      if (block % 30 == 0)
        for (TSound s : {TSound::Drop, TSound::Land, TSound::Lines4, TSound::LevelUp})
          mixer.Post({TSoundCommand::Cue, int(s)});
      mixer.Render(out.data() + std::size_t(2 * block * AudioBlockFrames), AudioBlockFrames);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * SecondBytes));
}
BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMicrosecond);

void BM_MixOneSecondFloor(benchmark::State& state) {
  std::vector<char> a(SecondBytes, 1), b(SecondBytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), SecondBytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * SecondBytes));
}
BENCHMARK(BM_MixOneSecondFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
