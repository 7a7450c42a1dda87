#pragma once
// What plays the mixed sound: a device pulls 16-bit stereo frames from a source
// on a thread of its own (the system's audio thread), block by block.
#include <cstdint>

// Every device plays at this rate; the system converts where it must.
inline constexpr int AudioRate = 48000;
// A block of 10 ms: what the game posts leaves the mixer within one block.
inline constexpr int AudioBlockFrames = AudioRate / 100;

class TAudioSource {
 public:
  virtual ~TAudioSource() = default;
  // Called on the device's thread: fills `frames` frames of interleaved
  // stereo (left, right). Must not block.
  virtual void Render(std::int16_t* stereo, int frames) = 0;
};

class TAudioDevice {
 public:
  // Closing stops the device's thread: the source is not called any more.
  virtual ~TAudioDevice() = default;
  // False once the device has gone away (unplugged, its server ended).
  virtual bool Alive() = 0;
};
