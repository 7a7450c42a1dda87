// Plumbo's own sounds and tune, rendered through the mixer, and how the game's
// sound follows the switches and a device that is missing or goes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/backend/headless/CaptureAudio.h"
#include "platform/os/Errors.h"
#include "sound/GameSound.h"
#include "sound/Sounds.h"

namespace {

// Checks sound at three levels: cues and tune data run through TMixer, the tune's timing run
// through TSequencer, and TGameSound deciding when a device exists. The mixer tests post commands
// to a fresh TMixer, render samples and measure them with Peak, Silent and Length, so no sound
// hardware is needed. The TGameSound tests use Opened, whose factory hands out a capture device
// and counts the attempts. What they hear is pulled from that device, as a real one would ask for
// it.
constexpr int FullScale = 32767;

// Samples are interleaved, two per frame, so the buffer holds 2 * frames values and the write
// offset is 2 * done. Rendering goes in blocks of at most AudioBlockFrames, with the last one cut
// to what is left so it cannot run past the buffer.
std::vector<std::int16_t> Render(TMixer& m, int frames) {
  std::vector<std::int16_t> out(std::size_t(2 * frames));
  for (int done = 0; done < frames; done += AudioBlockFrames)
    m.Render(out.data() + 2 * done, std::min(AudioBlockFrames, frames - done));
  return out;
}
int Peak(const std::vector<std::int16_t>& s) {
  int p = 0;
  // Widening to int first gives -32768 a positive counterpart, which 16 bits could not hold.
  for (std::int16_t v : s) p = std::max(p, std::abs(int(v)));
  return p;
}
bool Silent(const std::vector<std::int16_t>& s) { return Peak(s) == 0; }
// The frame after the last one that sounds.
int Length(const std::vector<std::int16_t>& s) {
  // Searching from the end ignores pauses inside a sound. Index 7, for example, is the second
  // sample of frame 3, so the length is 4 frames; a silent buffer gives 0.
  for (int i = int(s.size()) - 1; i >= 0; --i)
    if (s[std::size_t(i)] != 0) return i / 2 + 1;
  return 0;
}

class Effect : public ::testing::TestWithParam<TSound> {};

// One second is rendered, well beyond the 0.4 s limit, so a cue that runs too long is measured
// rather than cut off, and its voices have had time to be freed.
TEST_P(Effect, SoundsShortlyEndsAndStaysUnderFullScale) {
  TMixer m(PlumboSounds());
  m.Post({TSoundCommand::Cue, int(GetParam())});
  const auto out = Render(m, AudioRate);
  const double seconds = double(Length(out)) / AudioRate;
  EXPECT_GE(seconds, 0.04);
  EXPECT_LE(seconds, 0.4);
  EXPECT_EQ(m.ActiveVoices(), 0);
  // Loud enough to hear over the tune, and never at full scale.
  EXPECT_GT(Peak(out), FullScale / 5);
  // The extra 1 leaves room for rounding when the ceiling is converted to a whole sample value.
  EXPECT_LE(Peak(out), int(TMixer::Ceiling * FullScale) + 1);
}

INSTANTIATE_TEST_SUITE_P(Every, Effect,
                         ::testing::Values(TSound::Move, TSound::Turn, TSound::Land, TSound::Drop, TSound::Lines1,
                                           TSound::Lines2, TSound::Lines3, TSound::Lines4, TSound::LevelUp,
                                           TSound::GameOver, TSound::HighScore));

TEST(Effects, EveryEventHasADifferentSound) {
  std::set<std::vector<std::int16_t>> heard;
  for (int cue = 0; cue < int(TSound::Count); ++cue) {
    TMixer m(PlumboSounds());
    m.Post({TSoundCommand::Cue, cue});
    // All renders have the same size, so two entries merge in the set only if every sample is
    // equal.
    heard.insert(Render(m, AudioRate / 2));
  }
  EXPECT_EQ(heard.size(), std::size_t(TSound::Count));
  std::set<TSound> mapped;
  for (TPlayEvent e : {TPlayEvent::Move, TPlayEvent::Turn, TPlayEvent::Land, TPlayEvent::Drop, TPlayEvent::Lines1,
                       TPlayEvent::Lines2, TPlayEvent::Lines3, TPlayEvent::Lines4, TPlayEvent::LevelUp,
                       TPlayEvent::GameOver})
    mapped.insert(SoundOf(e));
  // The set drops duplicates, so ten entries for the ten events prove that no two share a sound.
  EXPECT_EQ(mapped.size(), 10u);
  EXPECT_EQ(mapped.count(TSound::HighScore), 0u);  // the window's own
}

TEST(Effects, MoreRowsSoundLongerAndClimbHigher) {
  float lastTop = 0;
  double lastLength = 0;
  for (TSound s : {TSound::Lines1, TSound::Lines2, TSound::Lines3, TSound::Lines4}) {
    const TCue& cue = PlumboSounds().Cues[std::size_t(s)];
    float top = 0;
    for (const TCueNote& n : cue) top = std::max(top, n.Freq);
    TMixer m(PlumboSounds());
    m.Post({TSoundCommand::Cue, int(s)});
    const double length = Length(Render(m, AudioRate));
    // Both comparisons are strict and against the previous cue, so two row counts with an equal
    // top note or length would fail.
    EXPECT_GT(top, lastTop);
    EXPECT_GT(length, lastLength);
    lastTop = top;
    lastLength = length;
  }
}

TEST(Tune, LoopIsSixteenBarsInAMinorAndEveryNoteEndsInIt) {
  const TTune& tune = PlumboSounds().Tune;
  EXPECT_EQ(tune.Steps, 16 * 4 * tune.StepsPerBeat);
  const std::set<int> aMinor = {9, 11, 0, 2, 4, 5, 7, 8};  // A B C D E F G, and G sharp leading home
  int bass = 0, lead = 0;
  for (const TMusicNote& n : tune.Notes) {
    EXPECT_GE(n.Step, 0);
    EXPECT_LE(n.Step + n.Steps, tune.Steps);
    // Pitch % 12 is the note within the octave, counted from C as 0, so A is 9 and G sharp is 8.
    // Pitches from 120 up are exempt from the scale.
    EXPECT_TRUE(aMinor.count(n.Pitch % 12) || n.Pitch >= 120) << "pitch " << n.Pitch << " at " << n.Step;
    bass += n.Pitch < 52;
    lead += n.Pitch >= 71 && n.Pitch < 100;
  }
  EXPECT_GE(bass, 16);
  EXPECT_GE(lead, 16);
  // The bass begins on A, and the last bar's bass leads home from E.
  const auto bassAt = [&](int step) {
    for (const TMusicNote& n : tune.Notes)
      if (n.Step == step && n.Pitch < 52) return n.Pitch % 12;
    // No pitch class is negative, so a step without a bass note fails the comparisons below.
    return -1;
  };
  EXPECT_EQ(bassAt(0), 9);
  EXPECT_EQ(bassAt(tune.Steps - 16), 4);
  // Only Step is compared, so notes that start together may stand in any order.
  EXPECT_TRUE(std::is_sorted(tune.Notes.begin(), tune.Notes.end(),
                             [](const TMusicNote& a, const TMusicNote& b) { return a.Step < b.Step; }));
}

TEST(Tune, LoopLastsWhatItsNotesSayAndRepeatsExactly) {
  const TTune& tune = PlumboSounds().Tune;
  // 64 beats at the tune's tempo.
  const double seconds = 64 * 60.0 / tune.Bpm;
  TSequencer seq(tune, AudioRate);
  long frame = 0, firstAgain = -1;
  int fired = 0;
  // The limit of two loop lengths ends the search if the tune never repeats; firstAgain then stays
  // -1 and the final check fails.
  while (firstAgain < 0 && frame < long(2 * seconds * AudioRate)) {
    const int n = seq.FramesToNextStep(1);
    seq.Advance(n, 1, [&](const TMusicNote&, float) {
      // The counter is compared before it is raised, so with N notes the match is the call after
      // the first N, the first note of the second pass. Later calls cannot overwrite it. The frame
      // counter has not moved yet, hence the added n.
      if (fired++ == int(tune.Notes.size())) firstAgain = frame + n;
    });
    frame += n;
  }
  EXPECT_NEAR(double(firstAgain), seconds * AudioRate, 1.0);
}

TEST(Tune, AWholeLoopIsSoftAndNeverLimited) {
  TMixer m(PlumboSounds());
  m.Post({TSoundCommand::Music, 1});
  const auto out = Render(m, int(64 * 60.0 / PlumboSounds().Tune.Bpm * AudioRate));
  EXPECT_GT(Peak(out), FullScale / 10);
  EXPECT_LT(Peak(out), FullScale / 2);  // soft beside the effects
  EXPECT_EQ(m.LimiterGain(), 1.0f);
  // Sounds all the way through: no gap of a quarter second.
  int quiet = 0, longest = 0;
  for (std::size_t i = 0; i < out.size(); i += 2) {
    // Counts consecutive quiet frames on the first channel only; one louder sample starts the
    // count again.
    quiet = std::abs(out[i]) < 30 ? quiet + 1 : 0;
    longest = std::max(longest, quiet);
  }
  EXPECT_LT(longest, AudioRate / 4);
}

TEST(Tune, TempoRisesALittleWithTheLevelUpToTen) {
  EXPECT_EQ(TuneTempo(0), 1.0f);
  for (int level = 1; level <= 10; ++level) EXPECT_GT(TuneTempo(level), TuneTempo(level - 1));
  // Beyond level 10 the tempo stays flat, so high levels cannot speed the tune up without end.
  EXPECT_EQ(TuneTempo(25), TuneTempo(10));
  EXPECT_LE(TuneTempo(10), 1.35f);
}

TEST(Mix, TheTuneAndEveryEffectAtOnceStayInRange) {
  TMixer m(PlumboSounds());
  m.Post({TSoundCommand::Music, 1});
  // Gets the tune sounding before the cues are piled on top of it.
  Render(m, AudioRate / 2);
  // Three copies of each cue are posted before the next render, so they overlap and push the sum
  // into the limiter.
  for (int round = 0; round < 3; ++round)
    for (int cue = 0; cue < int(TSound::Count); ++cue) m.Post({TSoundCommand::Cue, cue});
  const auto out = Render(m, AudioRate / 2);
  EXPECT_LE(Peak(out), int(TMixer::Ceiling * FullScale) + 1);
  EXPECT_GT(Peak(out), FullScale / 2);
  EXPECT_LT(m.LimiterGain(), 1.0f);  // the limiter, not luck, kept it there
}

TEST(Mix, TheSameCommandsGiveTheSameSamples) {
  std::vector<std::int16_t> runs[2];
  for (auto& run : runs) {
    // A new mixer for each run means that no voice, noise or limiter state carries over.
    TMixer m(PlumboSounds());
    m.Post({TSoundCommand::Music, 1});
    m.Post({TSoundCommand::Cue, int(TSound::Drop)});  // noise
    m.Post({TSoundCommand::Cue, int(TSound::Lines4)});
    run = Render(m, AudioRate);
  }
  EXPECT_EQ(runs[0], runs[1]);
}

// ---- the game's side: switches, a device, none ----

struct Opened {
  int opens = 0;
  bool fail = false;
  // Borrowed: the TGameSound owns the device, and this is null while none is open.
  TCaptureAudio* device = nullptr;
  std::vector<std::string> said;
  // The callbacks capture this object, so it must outlive the TGameSound; the tests declare it
  // first for that reason.
  TGameSound Make() {
    return TGameSound(
        [this](TAudioSource& source) -> std::unique_ptr<TAudioDevice> {
          // Counted before the possible throw, so failed attempts show up too.
          ++opens;
          if (fail) throw Exception("no device here");
          auto d = std::make_unique<TCaptureAudio>(source);
          device = d.get();
          // Gives the device the address of our pointer, which lets a test see it become null when
          // the device is closed.
          device->Owner = &device;
          return d;
        },
        [this](const std::string& note) { said.push_back(note); });
  }
};

TEST(GameSound, BothSwitchesOffOpenNothing) {
  Opened o;
  TGameSound s = o.Make();
  s.AllowDevice();
  s.SetSwitches(false, false);
  s.SetPlaying(true);
  s.Play(TPlayEvent::Drop);
  s.HighScore();
  EXPECT_EQ(o.opens, 0);
  EXPECT_FALSE(s.DeviceOpen());
}

TEST(GameSound, TheDeviceWaitsForTheWindowAndClosesWhenBothGoOff) {
  Opened o;
  TGameSound s = o.Make();
  s.SetSwitches(false, true);
  EXPECT_EQ(o.opens, 0);
  s.AllowDevice();
  EXPECT_EQ(o.opens, 1);
  s.SetSwitches(true, true);  // the open device serves both
  EXPECT_EQ(o.opens, 1);
  s.SetSwitches(false, false);
  EXPECT_FALSE(s.DeviceOpen());
  EXPECT_EQ(o.device, nullptr);  // closed
}

TEST(GameSound, EffectsOffPlayOnlyTheTune) {
  Opened o;
  TGameSound s = o.Make();
  s.AllowDevice();
  s.SetSwitches(true, false);
  s.Play(TPlayEvent::Lines4);
  EXPECT_TRUE(Silent(o.device->Pull(AudioRate / 10)));  // no game runs: no tune either
  s.NewGame();
  s.SetPlaying(true);
  EXPECT_FALSE(Silent(o.device->Pull(AudioRate / 10)));
  // One switch stays on throughout this call, so the device stays open and can still be pulled
  // from.
  s.SetSwitches(false, true);
  s.SetPlaying(false);
  // Takes up the tune's stop, so that the next block shows the drop.
  o.device->Pull(AudioBlockFrames);
  s.Play(TPlayEvent::Drop);
  EXPECT_FALSE(Silent(o.device->Pull(AudioBlockFrames)));
}

TEST(GameSound, NoDeviceIsSaidOnceAndThePlayGoesOn) {
  Opened o;
  o.fail = true;
  TGameSound s = o.Make();
  s.SetSwitches(true, true);
  s.AllowDevice();
  s.Play(TPlayEvent::Drop);
  s.SetPlaying(true);
  EXPECT_EQ(o.opens, 1);  // not tried again at every sound
  s.SetSwitches(true, false);  // the player's change tries again, quietly
  EXPECT_EQ(o.opens, 2);
  // Still one note after two failed attempts. This is an ASSERT because the lines below index the
  // first entry.
  ASSERT_EQ(o.said.size(), 1u);
  EXPECT_NE(o.said[0].find(TGameSound::NoSoundNote), std::string::npos);
  EXPECT_NE(o.said[0].find("no device here"), std::string::npos);
}

TEST(GameSound, ADeviceThatGoesAwayIsLetGoAndSaidOnce) {
  Opened o;
  TGameSound s = o.Make();
  s.SetSwitches(true, true);
  s.AllowDevice();
  o.device->Lose();
  // The loss is noticed at this call, which lets the device go; the next one must not report it
  // again.
  s.Play(TPlayEvent::Move);
  s.Play(TPlayEvent::Turn);
  EXPECT_FALSE(s.DeviceOpen());
  ASSERT_EQ(o.said.size(), 1u);
  EXPECT_NE(o.said[0].find("went away"), std::string::npos);
}

}  // namespace
