/*
 * Makes the sound of one note, frame by frame. Start works out the rates and coefficients once;
 * Render then takes a level from NextLevel and a sample from Oscillate for each frame, filters the
 * sample, scales it and adds it to what the buffer already holds. Fade only changes the stage and
 * its step, and the fall itself happens in later Render calls.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double Pi = 3.14159265358979323846;

// Rounds the corner of a jump in a waveform off over one sample, so the square
// and the saw do not fold high partials back down as a harsh whine.
double PolyBlep(double t, double dt) {
  // t is the phase since the jump and dt the phase a frame. At t = 0 the result is -1, which
  // brings a square's +1 to 0, the middle of its jump; at t = dt it has shrunk to 0.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

float NoteFrequency(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

void TVoice::Start(const TTone& tone, int sampleRate, std::uint32_t serial, int group) {
  const TInstrument& in = *tone.Instrument;
  // Only the pointer is kept, so the instrument must outlive the note.
  FInstrument = &in;
  FGroup = group;
  FAge = serial;
  FRate = float(sampleRate);
  FWait = std::max(0, tone.Delay);
  FHeld = std::max(1, int(tone.Length * FRate));
  FLevel = 0;
  FSustain = std::clamp(in.Envelope.Sustain, 0.0f, 1.0f);
  FStage = FWait > 0 ? TStage::Wait : TStage::Attack;
  FStep = 1.0f / std::max(1.0f, in.Envelope.Attack * FRate);
  FPhase = 0;
  FIncrement = double(tone.Freq) / FRate;
  const double glideFrames = std::max(1.0, double(tone.Length) * FRate);
  // The n-th root of the whole ratio: multiplied in once a frame for n frames, it takes the pitch
  // from Freq to FreqEnd.
  FGlide = std::pow(double(tone.FreqEnd) / double(tone.Freq), 1.0 / glideFrames);
  FGlideLeft = tone.FreqEnd != tone.Freq ? int(glideFrames) : 0;
  FVibSin = 0;
  FVibCos = 1;
  FVibSin1 = std::sin(2 * Pi * in.VibratoRate / FRate);
  FVibCos1 = std::cos(2 * Pi * in.VibratoRate / FRate);
  FVibDepth = std::log(2.0) * in.Vibrato / 12.0;
  FAlpha = in.Cutoff > 0 ? float(1.0 - std::exp(-2.0 * Pi * in.Cutoff / FRate)) : 1.0f;
  FLowPass = 0;
  // Centre gives 45 degrees and a factor of 1 on both sides; full left gives about 1.41 and 0.
  const double angle = (std::clamp(in.Pan, -1.0f, 1.0f) + 1.0) * Pi / 4;  // equal power
  const float gain = in.Gain * tone.Gain;
  FLeft = gain * float(std::cos(angle) * std::sqrt(2.0));
  FRight = gain * float(std::sin(angle) * std::sqrt(2.0));
  // The set low bit keeps the seed from being zero, a state the shifts and xors in Oscillate could
  // never leave.
  FNoise = (serial * 2654435761u) | 1u;
  FNoiseValue = 0;
}

void TVoice::Fade(float seconds) {
  if (FStage == TStage::Idle) return;
  // A waiting note has made no sound yet, so it can be dropped without a click.
  if (FStage == TStage::Wait) {
    FStage = TStage::Idle;
    return;
  }
  const float step = FLevel / std::max(1.0f, seconds * FRate);
  // A release already falling faster stays as it is.
  if (FStage == TStage::Release && FStep >= step) return;
  FStage = TStage::Release;
  FStep = std::max(step, 1e-6f);
}

float TVoice::NextLevel() {
  switch (FStage) {
    case TStage::Attack:
      FLevel += FStep;
      if (FLevel >= 1.0f) {
        FLevel = 1.0f;
        FStage = TStage::Decay;
        FStep = (1.0f - FSustain) / std::max(1.0f, FInstrument->Envelope.Decay * FRate);
      }
      break;
    case TStage::Decay:
      FLevel -= FStep;
      if (FLevel <= FSustain) {
        FLevel = FSustain;
        FStage = TStage::Sustain;
      }
      break;
    default: break;
  }
  // The held time runs through attack and decay too, so a short note may never reach full level:
  // with an attack of 240 frames and 120 held, it lets go at about 0.5. The step is taken from
  // that level, so the release still lasts its full time.
  if (FStage != TStage::Release && --FHeld <= 0) {
    FStage = TStage::Release;
    FStep = FLevel / std::max(1.0f, FInstrument->Envelope.Release * FRate);
  }
  if (FStage == TStage::Release) {
    FLevel -= FStep;
    if (FLevel <= 0.0f) {
      FLevel = 0.0f;
      FStage = TStage::Idle;
    }
  }
  return FLevel;
}

float TVoice::Oscillate() {
  double inc = FIncrement;
  if (FInstrument->Vibrato > 0) {
    // A slow sine turned by a rotation each frame; 2^x for the small swing as
    // its first-order term (a hundredth of a semitone off at most).
    inc *= 1.0 + FVibDepth * FVibSin;
    // Kept aside because the cosine's line still needs the old sine.
    const double sin = FVibSin * FVibCos1 + FVibCos * FVibSin1;
    FVibCos = FVibCos * FVibCos1 - FVibSin * FVibSin1;
    FVibSin = sin;
  }
  // Below half a period a frame, the two corrected zones in PolyBlep cannot overlap and one
  // subtraction is enough to wrap the phase.
  inc = std::min(inc, 0.45);
  double v = 0;
  switch (FInstrument->Wave) {
    case TWave::Sine: v = std::sin(2 * Pi * FPhase); break;
    case TWave::Triangle: v = 4 * std::fabs(FPhase - 0.5) - 1; break;
    case TWave::Square: {
      const double duty = std::clamp(double(FInstrument->Duty), 0.05, 0.95);
      v = (FPhase < duty ? 1.0 : -1.0) + PolyBlep(FPhase, inc);
      // The phase since the falling edge, wrapped into 0..1: with a duty of 0.25, phase 0.1 gives
      // 0.85.
      double down = FPhase - duty;
      if (down < 0) down += 1;
      v -= PolyBlep(down, inc);
      v -= 2 * duty - 1;  // a narrow pulse sits off centre: take its mean away
      break;
    }
    case TWave::Saw: v = 2 * FPhase - 1 - PolyBlep(FPhase, inc); break;
    case TWave::Noise:
      // A new random value each period: the pitch colours the noise.
      if (FPhase + inc >= 1.0 || FNoiseValue == 0) {
        FNoise ^= FNoise << 13;
        FNoise ^= FNoise >> 17;
        FNoise ^= FNoise << 5;
        FNoiseValue = float(FNoise) / 2147483648.0f - 1.0f;
      }
      v = FNoiseValue;
      break;
  }
  FPhase += inc;
  if (FPhase >= 1) FPhase -= 1;
  if (FGlideLeft > 0) {
    FIncrement *= FGlide;
    --FGlideLeft;
  }
  return float(v);
}

void TVoice::Render(float* stereo, int frames, float gain) {
  for (int i = 0; i < frames && FStage != TStage::Idle; ++i) {
    if (FStage == TStage::Wait) {
      // The frame that ends the wait is silent as well, so a Delay of 3 gives exactly three silent
      // frames.
      if (--FWait <= 0) FStage = TStage::Attack;
      continue;
    }
    const float level = NextLevel();
    FLowPass += FAlpha * (Oscillate() - FLowPass);
    const float s = FLowPass * level * gain;
    stereo[2 * i] += s * FLeft;
    stereo[2 * i + 1] += s * FRight;
  }
}
