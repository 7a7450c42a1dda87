// The platform's sound: the queue between the threads, the voices, the note
// clock and the mixer with its limiter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/SpscQueue.h"

namespace {

// Renders sound into plain vectors, with no audio device, and measures the numbers that come out:
// sign changes give the pitch, the last sample that is not zero gives the length, peaks and exact
// comparisons give the loudness. Buffers are interleaved stereo, so frame i sits at 2 * i and 2 *
// i + 1. Each test builds its own queue, voice, sequencer or mixer; a bank is filled before its
// mixer is made, and a command is posted before the render that must carry it out. The fixed rate
// turns seconds into frames: 0.1 s is 4800.
constexpr int Rate = 48000;

// Sign changes of one channel of interleaved stereo.
int Crossings(const std::vector<float>& stereo, int from = 0, int to = -1) {
  const int frames = int(stereo.size() / 2);
  if (to < 0) to = frames;
  int n = 0;
  // Reads the left channel only. Zero counts as not negative, so a silent stretch adds no changes
  // of its own. The pair that straddles `from` is left out.
  for (int i = from + 1; i < to; ++i) n += (stereo[2 * i - 2] < 0) != (stereo[2 * i] < 0);
  return n;
}

std::vector<float> Play(TVoice& v, int frames) {
  std::vector<float> out(std::size_t(2 * frames), 0.0f);
  v.Render(out.data(), frames, 1.0f);
  return out;
}

// The last frame with sound in either channel, or -1 when all is silent.
int LastSound(const std::vector<float>& stereo) {
  for (int i = int(stereo.size()) - 1; i >= 0; --i)
    if (stereo[std::size_t(i)] != 0) return i / 2;
  return -1;
}

TEST(SpscQueue, KeepsOrderRefusesWhenFullAndEmptiesAgain) {
  TSpscQueue<int, 4> q;
  EXPECT_FALSE(q.Pop());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(q.Push(i));
  EXPECT_FALSE(q.Push(99));  // full: refused at once
  EXPECT_EQ(*q.Pop(), 0);
  EXPECT_TRUE(q.Push(4));  // wraps round
  // The refused 99 must have left no trace: 1, 2, 3 and the late 4 follow directly.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(*q.Pop(), i);
  EXPECT_FALSE(q.Pop());
}

TEST(SpscQueue, TwoThreadsPassEveryValueInOrder) {
  TSpscQueue<int, 64> q;
  constexpr int Count = 20000;
  std::thread producer([&] {
    // Far more values than the 64 slots, so the producer can meet a full queue; i moves on only
    // once its value is taken.
    for (int i = 0; i < Count;)
      if (q.Push(i)) ++i;
  });
  int expected = 0;
  bool inOrder = true;
  while (expected < Count)
    if (const auto v = q.Pop()) inOrder = inOrder && *v == expected++;
  producer.join();
  EXPECT_TRUE(inOrder);
  EXPECT_FALSE(q.Pop());
}

TEST(Voice, SineHasItsPitchAndEndsAfterItsReleaseWithoutAStep) {
  TInstrument sine{TWave::Sine, 0.5f, {0.002f, 0.01f, 0.8f, 0.02f}, 0, 0, 5, 0, 1};
  TTone tone{&sine, 1000, 1000, 0.1f, 1, 0};
  TVoice v;
  v.Start(tone, Rate, 1, 0);
  const auto out = Play(v, Rate / 2);
  // 1000 Hz for 0.12 s: 240 sign changes, give or take the ends.
  EXPECT_NEAR(Crossings(out), 240, 3);
  EXPECT_FALSE(v.Active());
  // 0.1 s held and 0.02 s of release: 5760 frames.
  EXPECT_NEAR(LastSound(out), int(0.12 * Rate), 2);
  // The envelope's last steps are small: no click at the end.
  const int end = LastSound(out);
  EXPECT_LT(std::fabs(out[std::size_t(2 * end)]), 0.01f);
}

TEST(Voice, GlideEndsOnItsTargetPitchAndADelayIsSilence) {
  TInstrument tri{TWave::Triangle, 0.5f, {0.001f, 0.01f, 1.0f, 0.01f}, 0, 0, 5, 0, 1};
  TTone tone{&tri, 400, 1600, 0.2f, 1, Rate / 10};
  TVoice v;
  v.Start(tone, Rate, 1, 0);
  const auto out = Play(v, Rate / 2);
  // The delay is 4800 frames; the check stops one frame short of the note's start.
  EXPECT_EQ(std::count(out.begin(), out.begin() + 2 * (Rate / 10 - 1), 0.0f), 2 * (Rate / 10 - 1));
  // f(t) = 400 * 4^(t / 0.2): the mean pitch over the first and the last
  // 20 ms of the held part, and two sign changes a period.
  const double k = std::log(4.0) / 0.2;
  // The integral of f over 20 ms, divided by 20 ms: about 429 Hz here and 1494 Hz below, so about
  // 17 and 60 sign changes.
  const double first = 400 * (std::exp(k * 0.02) - 1) / (k * 0.02);
  const double last = 1600 * (1 - std::exp(-k * 0.02)) / (k * 0.02);
  const int start = Rate / 10;
  EXPECT_NEAR(Crossings(out, start, start + Rate / 50), 2 * first * 0.02, 2);
  const int late = start + int(0.2 * Rate);
  EXPECT_NEAR(Crossings(out, late - Rate / 50, late), 2 * last * 0.02, 2);
}

TEST(Voice, FadeStopsANoteWithinItsTime) {
  // Held for 10 s with a release of 1 s, so only the fade can end the note inside the frames
  // rendered.
  TInstrument sq{TWave::Square, 0.5f, {0.001f, 0.01f, 1.0f, 1.0f}, 0, 0, 5, 0, 1};
  TVoice v;
  v.Start({&sq, 300, 300, 10.0f, 1, 0}, Rate, 1, 0);
  Play(v, 1000);
  v.Fade(0.01f);
  const auto out = Play(v, Rate / 10);
  EXPECT_FALSE(v.Active());
  // Counted from the fade, as the second Play goes on where the first stopped: 0.01 s is 480
  // frames.
  EXPECT_LE(LastSound(out), Rate / 100);
}

TEST(Voice, SquareAndPulseHaveNoOffset) {
  for (float duty : {0.5f, 0.25f, 0.125f}) {
    TInstrument sq{TWave::Square, duty, {0.0f, 0.0f, 1.0f, 0.0f}, 0, 0, 5, 0, 1};
    TVoice v;
    v.Start({&sq, 375, 375, 1.0f, 1, 0}, Rate, 1, 0);  // 128 frames a period
    // Whole periods only, so a cut one cannot shift the mean. A plain pulse between -1 and 1 with
    // duty 0.125 would average -0.75.
    const auto out = Play(v, 128 * 100);
    double sum = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) sum += out[i];
    EXPECT_NEAR(sum / double(out.size() / 2), 0.0, 0.01) << "duty " << duty;
  }
}

// A small tune: three notes in a loop of eight steps.
TTune SmallTune() {
  TTune t;
  t.Bpm = 120;
  t.StepsPerBeat = 4;
  t.Steps = 8;
  t.Instruments = {TInstrument{TWave::Sine, 0.5f, {0.001f, 0.01f, 0.5f, 0.01f}, 0, 0, 5, 0, 1}};
  // The first number is the step and the third the pitch; the sequencer test's tables repeat both
  // and must change with them.
  t.Notes = {{0, 2, 60, 0, 1}, {3, 1, 64, 0, 1}, {5, 2, 67, 0, 1}};
  return t;
}

TEST(Sequencer, EachNoteFiresOnceALoopAtItsFrame) {
  const TTune tune = SmallTune();
  for (float tempo : {1.0f, 1.3f}) {
    TSequencer seq(tune, Rate);
    // A sixteenth at 120 beats a minute: 0.125 s, at the tempo given.
    const double step = Rate * 0.125 / tempo;
    std::vector<std::pair<long, int>> fired;  // frame, pitch
    long frame = 0;
    // Two loops and a little more, so step 16, the first note of the third loop, fires too: 3 + 3
    // + 1 notes.
    while (frame < long(2 * 8 * step) + 10) {
      const int n = std::min(seq.FramesToNextStep(tempo), 97);  // blocks that do not meet the steps
      // A block never runs past the next step, so a note that fires is due at the block's end,
      // frame + n.
      seq.Advance(n, tempo, [&](const TMusicNote& note, float) { fired.push_back({frame + n, note.Pitch}); });
      frame += n;
    }
    // The first note fires as the clock starts; the rest at their step's first frame.
    ASSERT_EQ(fired.size(), 7u) << tempo;
    const int pitches[] = {60, 64, 67, 60, 64, 67, 60};
    const double steps[] = {0, 3, 5, 8, 11, 13, 16};
    for (std::size_t i = 0; i < fired.size(); ++i) {
      EXPECT_EQ(fired[i].second, pitches[i]);
      // The first note is due at the clock's start, so its recorded frame tells only how long the
      // first block was.
      if (i > 0) {
        EXPECT_NEAR(double(fired[i].first), steps[i] * step, 1.0) << "note " << i << " tempo " << tempo;
      }
    }
  }
}

TEST(Mixer, ACueLeavesWithinTheBlockItWasPostedBefore) {
  TSoundBank bank;
  bank.Instruments = {TInstrument{TWave::Square, 0.5f, {0.001f, 0.01f, 0.5f, 0.01f}, 0, 0, 5, 0, 1}};
  bank.Cues = {{TCueNote{0, 0.05f, 880, 880, 1, 0}}};
  TMixer m(bank, Rate);
  std::vector<std::int16_t> block(2 * AudioBlockFrames);
  // Silence before the post shows that the sound after it comes from the cue.
  m.Render(block.data(), AudioBlockFrames);
  EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](std::int16_t s) { return s == 0; }));
  m.Post({TSoundCommand::Cue, 0});
  m.Render(block.data(), AudioBlockFrames);
  EXPECT_GT(*std::max_element(block.begin(), block.end()), 1000);
}

TEST(Mixer, AQuietSoundPassesTheLimiterUntouched) {
  TInstrument in{TWave::Triangle, 0.5f, {0.01f, 0.02f, 0.6f, 0.02f}, 0, 0, 5, 0.3f, 1};
  TSoundBank bank;
  bank.Instruments = {in};
  bank.Cues = {{TCueNote{0, 0.1f, 440, 660, 0.5f, 0}}};
  bank.CueGain = 0.5f;
  TMixer m(bank, Rate);
  m.Post({TSoundCommand::Cue, 0});
  std::vector<std::int16_t> mixed(2 * 9600);
  m.Render(mixed.data(), 9600);
  // The same note from a voice alone, at the same gain.
  TVoice v;
  // The cue's values in the tone's order: the length, second in the cue's note, comes fourth here.
  // CueGain is given to Render instead.
  v.Start({&bank.Instruments[0], 440, 660, 0.1f, 0.5f, 0}, Rate, 1, 0);
  std::vector<float> alone(2 * 9600, 0.0f);
  v.Render(alone.data(), 9600, 0.5f);
  int worst = 0;
  // Compared sample by sample at the same index, so a delay added by the mixer would fail as well
  // as a change of level.
  for (std::size_t i = 0; i < alone.size(); ++i)
    worst = std::max(worst, std::abs(int(mixed[i]) - int(std::lrint(alone[i] * 32767))));
  EXPECT_LE(worst, 1);
  EXPECT_EQ(m.LimiterGain(), 1.0f);
}

TEST(Mixer, EveryVoiceAtFullLoudnessStaysUnderTheCeiling) {
  TSoundBank bank;
  bank.Instruments = {TInstrument{TWave::Square, 0.5f, {0.0f, 0.0f, 1.0f, 0.05f}, 0, 0, 5, 0, 1}};
  TCue loud;
  // One cue asks for every voice at once, each at a slightly different pitch, from 100 Hz up in
  // steps of 1 Hz.
  for (int i = 0; i < TMixer::Voices; ++i) loud.push_back({0, 0.2f, 100.0f + float(i), 100.0f + float(i), 1, 0});
  bank.Cues = {loud};
  bank.CueGain = 1;
  TMixer m(bank, Rate);
  for (int i = 0; i < 3; ++i) m.Post({TSoundCommand::Cue, 0});  // more than there are voices
  std::vector<std::int16_t> out(2 * Rate / 2);
  m.Render(out.data(), Rate / 2);
  int peak = 0;
  for (std::int16_t s : out) peak = std::max(peak, std::abs(int(s)));
  // The 1 allows for rounding to 16 bits.
  EXPECT_LE(peak, int(TMixer::Ceiling * 32767) + 1);
  EXPECT_GT(peak, 20000);  // held down, not silenced
  EXPECT_LE(m.ActiveVoices(), TMixer::Voices);
}

TEST(Mixer, HushSilencesEverythingWithinOneBlockAndMusicHolds) {
  TSoundBank bank;
  bank.Tune = SmallTune();
  bank.Instruments = bank.Tune.Instruments;
  bank.Cues = {{TCueNote{0, 1.0f, 500, 500, 1, 0}}};
  TMixer m(bank, Rate);
  m.Post({TSoundCommand::Music, 1});
  m.Post({TSoundCommand::Cue, 0});
  std::vector<std::int16_t> block(2 * AudioBlockFrames);
  for (int i = 0; i < 10; ++i) m.Render(block.data(), AudioBlockFrames);
  // There must be something to silence, or the checks below would prove nothing.
  EXPECT_GT(*std::max_element(block.begin(), block.end()), 1000);
  m.Post({TSoundCommand::Hush});
  // Hush ends what is sounding; without this the tune could start new notes in the blocks that
  // must be silent.
  m.Post({TSoundCommand::Music, 0});
  m.Render(block.data(), AudioBlockFrames);  // the fade
  for (int i = 0; i < 50; ++i) {
    m.Render(block.data(), AudioBlockFrames);
    // Exactly zero, not merely quiet: a fade that leaves a faint tail fails here.
    ASSERT_TRUE(std::all_of(block.begin(), block.end(), [](std::int16_t s) { return s == 0; })) << "block " << i;
  }
  EXPECT_EQ(m.ActiveVoices(), 0);
}

}  // namespace
