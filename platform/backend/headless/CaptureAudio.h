#pragma once
// The headless backend's sound device: no thread and no speaker. The test
// pulls blocks from the mixer when it wants them and reads what came out.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"

class TCaptureAudio : public TAudioDevice {
 public:
  explicit TCaptureAudio(TAudioSource& source) : FSource(source) {}
  ~TCaptureAudio() override;
  bool Alive() override { return !FLost; }

  // Renders `frames` frames as the device's thread would, block by block,
  // and returns them (interleaved stereo); they are also kept in Captured.
  std::vector<std::int16_t> Pull(int frames);
  // The device goes away, as an unplugged one does.
  void Lose() { FLost = true; }
  std::vector<std::int16_t> Captured;
  // Set while the device is open; cleared when it is closed.
  TCaptureAudio** Owner = nullptr;

 private:
  TAudioSource& FSource;
  bool FLost = false;
};
