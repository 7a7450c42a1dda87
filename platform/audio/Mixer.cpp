/*
 * Turns posted commands, a tune and cues into limited 16-bit sound. Render first empties the
 * command queue, then works in chunks of at most 1024 frames: Mix sums the voices in float into
 * FScratch, and Limit scales that into the output. Tune and cue notes share one pool of voices,
 * and FSerial numbers every note started, which is how the oldest is found when the pool is full.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int Chunk = 1024;         // frames mixed in float at a time
constexpr float HushSeconds = 0.008f;  // short enough to be silent at once, long enough not to click
}  // namespace

TMixer::TMixer(const TSoundBank& bank, int sampleRate)
    : FBank(bank),
      FRate(sampleRate),
      FSequencer(bank.Tune, sampleRate),
      FRelease(1.0f - std::exp(-1.0f / (0.15f * float(sampleRate)))),
      FScratch(std::size_t(2 * Chunk)) {}

int TMixer::ActiveVoices() const {
  return int(std::count_if(FVoices.begin(), FVoices.end(), [](const TVoice& v) { return v.Active(); }));
}

// Age holds the serial number given at the start, so the smallest is the oldest. A voice taken
// while still sounding is cut off without a fade when Start overwrites it.
TVoice& TMixer::FreeVoice() {
  for (TVoice& v : FVoices)
    if (!v.Active()) return v;
  // Every voice sounds: the oldest gives way.
  return *std::min_element(FVoices.begin(), FVoices.end(),
                           [](const TVoice& a, const TVoice& b) { return a.Age() < b.Age(); });
}

void TMixer::StartCue(int cue) {
  if (cue < 0 || std::size_t(cue) >= FBank.Cues.size()) return;
  for (const TCueNote& n : FBank.Cues[std::size_t(cue)]) {
    if (n.Instrument < 0 || std::size_t(n.Instrument) >= FBank.Instruments.size()) continue;
    TTone tone;
    tone.Instrument = &FBank.Instruments[std::size_t(n.Instrument)];
    tone.Freq = n.Freq;
    tone.FreqEnd = n.FreqEnd;
    tone.Length = n.Length;
    tone.Gain = n.Gain;
    tone.Delay = int(n.Start * float(FRate));
    FreeVoice().Start(tone, FRate, ++FSerial, CueGroup);
  }
}

void TMixer::Take(const TSoundCommand& c) {
  switch (c.Kind) {
    case TSoundCommand::Cue: StartCue(c.Value); break;
    case TSoundCommand::Music:
      // With FMusic off, Mix no longer advances the sequencer, so the tune keeps its place and
      // goes on from there when switched on again.
      FMusic = c.Value != 0;
      if (!FMusic)
        for (TVoice& v : FVoices)
          if (v.Group() == MusicGroup) v.Fade(HushSeconds);
      break;
    case TSoundCommand::Restart: FSequencer.Restart(); break;
    // The lower bound also keeps zero out of StepFrames, which divides by the tempo.
    case TSoundCommand::Tempo: FTempo = std::clamp(c.Amount, 0.25f, 4.0f); break;
    case TSoundCommand::Hush:
      // FMusic stays as it is: a playing tune is heard again from its next notes.
      for (TVoice& v : FVoices) v.Fade(HushSeconds);
      break;
  }
}

void TMixer::Mix(float* stereo, int frames) {
  std::fill(stereo, stereo + 2 * frames, 0.0f);
  int done = 0;
  while (done < frames) {
    int n = frames - done;
    // Ends the pass where the next step begins. The voices are rendered before Advance starts that
    // step's notes, so those notes sound from the first frame of the following pass.
    if (FMusic) n = std::min(n, FSequencer.FramesToNextStep(FTempo));
    float* at = stereo + 2 * done;
    for (TVoice& v : FVoices)
      if (v.Active()) v.Render(at, n, v.Group() == MusicGroup ? FBank.MusicGain : FBank.CueGain);
    if (FMusic)
      FSequencer.Advance(n, FTempo, [this](const TMusicNote& note, float seconds) {
        const auto& instruments = FBank.Tune.Instruments;
        if (note.Instrument < 0 || std::size_t(note.Instrument) >= instruments.size()) return;
        TTone tone;
        tone.Instrument = &instruments[std::size_t(note.Instrument)];
        tone.Freq = tone.FreqEnd = NoteFrequency(float(note.Pitch));
        tone.Length = seconds;
        tone.Gain = note.Gain;
        FreeVoice().Start(tone, FRate, ++FSerial, MusicGroup);
      });
    done += n;
  }
}

void TMixer::Limit(const float* in, std::int16_t* out, int frames) {
  // A peak limiter: the gain drops at once to what keeps this frame under the
  // ceiling and comes back slowly, so many sounds at once are held down
  // smoothly and nothing ever reaches full scale.
  float g = FLimiterGain;
  for (int i = 0; i < frames; ++i) {
    const float l = in[2 * i], r = in[2 * i + 1];
    const float peak = std::max(std::fabs(l), std::fabs(r));
    const float want = peak * g > Ceiling ? Ceiling / peak : 1.0f;
    g = want < g ? want : g + (1.0f - g) * FRelease;
    // The slow recovery can itself overshoot. With a steady peak of 1.8 the gain is 0.5; one
    // recovery step lifts it to about 0.50007, which would give 0.9001, so it is set back to 0.5.
    if (peak * g > Ceiling) g = Ceiling / peak;
    out[2 * i] = std::int16_t(std::lrint(std::clamp(l * g, -Ceiling, Ceiling) * 32767.0f));
    out[2 * i + 1] = std::int16_t(std::lrint(std::clamp(r * g, -Ceiling, Ceiling) * 32767.0f));
  }
  FLimiterGain = g;
}

void TMixer::Render(std::int16_t* stereo, int frames) {
  while (const auto c = FCommands.Pop()) Take(*c);
  while (frames > 0) {
    const int n = std::min(frames, Chunk);
    Mix(FScratch.data(), n);
    Limit(FScratch.data(), stereo, n);
    stereo += 2 * n;
    frames -= n;
  }
}
