/*
 * Renders the mixer's sound on the caller's thread, in blocks of at most AudioBlockFrames.
 */
#include "platform/backend/headless/CaptureAudio.h"

#include <algorithm>

TCaptureAudio::~TCaptureAudio() {
  // A device opened since may hold the slot; only this one's own entry is cleared.
  if (Owner && *Owner == this) *Owner = nullptr;
}

std::vector<std::int16_t> TCaptureAudio::Pull(int frames) {
  std::vector<std::int16_t> out(std::size_t(2 * std::max(0, frames)));
  if (FLost) return out;  // a lost device plays nothing
  for (int done = 0; done < frames;) {
    const int n = std::min(AudioBlockFrames, frames - done);
    FSource.Render(out.data() + 2 * done, n);
    done += n;
  }
  Captured.insert(Captured.end(), out.begin(), out.end());
  return out;
}
