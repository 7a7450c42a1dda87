/*
 * Plays what a TAudioSource renders through waveOut, as 16-bit stereo. The constructor opens the
 * device, readies the blocks and starts a thread, which from then on calls Render and queues the
 * blocks, woken by an event the device signals. A failed write ends that thread and shows as
 * Alive() being false. The destructor joins the thread before it releases the device.
 */
#include "platform/backend/win32/WaveOutAudio.h"

#include <windows.h>
#include <mmsystem.h>

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "platform/os/Errors.h"

namespace {

// Blocks queued at the device: one plays while the next ones wait, enough to
// ride out a late wake-up of the refilling thread.
constexpr int Blocks = 4;

std::string WaveOutError(MMRESULT code) {
  wchar_t text[MAXERRORLENGTH] = {};
  if (waveOutGetErrorTextW(code, text, MAXERRORLENGTH) != MMSYSERR_NOERROR) return "error " + std::to_string(code);
  std::string out;
  for (const wchar_t* p = text; *p; ++p) out += *p < 128 ? char(*p) : '?';
  return out;
}

class TWaveOutAudio : public TAudioDevice {
 public:
  explicit TWaveOutAudio(TAudioSource& source) : FSource(source) {
    FWake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!FWake) throw Exception("cannot make an event");
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = AudioRate;
    format.wBitsPerSample = 16;
    // Bytes in one frame: 2 channels of 16 bits.
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = AudioRate * 4;
    // The device signals the event each time it has played a block.
    const MMRESULT opened = waveOutOpen(&FOut, WAVE_MAPPER, &format, DWORD_PTR(FWake), 0, CALLBACK_EVENT);
    if (opened != MMSYSERR_NOERROR) {
      CloseHandle(FWake);
      throw Exception(WaveOutError(opened));
    }
    for (int i = 0; i < Blocks; ++i) {
      FSamples[std::size_t(i)].assign(std::size_t(2 * AudioBlockFrames), 0);
      WAVEHDR& h = FHeaders[std::size_t(i)];
      h.lpData = reinterpret_cast<LPSTR>(FSamples[std::size_t(i)].data());
      h.dwBufferLength = DWORD(2 * AudioBlockFrames * sizeof(std::int16_t));
      waveOutPrepareHeader(FOut, &h, sizeof h);
      h.dwFlags |= WHDR_DONE;  // free to fill
    }
    FThread = CreateThread(nullptr, 0, [](LPVOID self) -> DWORD {
      static_cast<TWaveOutAudio*>(self)->Loop();
      return 0;
    }, this, 0, nullptr);
    // A throwing constructor runs no destructor, so what is open is released here.
    if (!FThread) {
      Close();
      throw Exception("cannot start the sound thread");
    }
  }
  ~TWaveOutAudio() override {
    // Set before the event, or the thread could wake, find FStop still false and sleep again for
    // good.
    FStop = true;
    SetEvent(FWake);
    WaitForSingleObject(FThread, INFINITE);
    CloseHandle(FThread);
    Close();
  }
  bool Alive() override { return FAlive; }

 private:
  void Close() {
    // A block still queued cannot be unprepared, so the reset comes first.
    waveOutReset(FOut);  // hands every queued block back
    for (WAVEHDR& h : FHeaders) waveOutUnprepareHeader(FOut, &h, sizeof h);
    waveOutClose(FOut);
    CloseHandle(FWake);
  }
  // The device's thread: refills each block the device has played.
  void Loop() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    while (!FStop) {
      for (WAVEHDR& h : FHeaders) {
        if (!(h.dwFlags & WHDR_DONE)) continue;
        FSource.Render(reinterpret_cast<std::int16_t*>(h.lpData), AudioBlockFrames);
        // Cleared before the write: cleared after it, the mark of a block already played could be
        // lost.
        h.dwFlags &= ~DWORD(WHDR_DONE);
        if (waveOutWrite(FOut, &h, sizeof h) != MMSYSERR_NOERROR) {
          FAlive = false;  // the device went away
          return;
        }
      }
      // Signals may merge into one, so each wake-up looks at every block. One sent during the scan
      // stays set and ends this wait at once.
      WaitForSingleObject(FWake, INFINITE);
    }
  }

  // Used from the sound thread, so it must outlive this object.
  TAudioSource& FSource;
  HWAVEOUT FOut = nullptr;
  HANDLE FWake = nullptr;
  HANDLE FThread = nullptr;
  std::array<WAVEHDR, Blocks> FHeaders{};
  std::array<std::vector<std::int16_t>, Blocks> FSamples;
  std::atomic<bool> FStop{false};
  std::atomic<bool> FAlive{true};
};

}  // namespace

std::unique_ptr<TAudioDevice> OpenWaveOutAudio(TAudioSource& source) { return std::make_unique<TWaveOutAudio>(source); }
