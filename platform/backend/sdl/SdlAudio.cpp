#include "platform/backend/sdl/SdlAudio.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/os/Errors.h"

namespace {

class TSdlAudio : public TAudioDevice {
 public:
  explicit TSdlAudio(TAudioSource& source) : FSource(source) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw Exception(SDL_GetError());
    SDL_AudioSpec want{};
    want.freq = AudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    // One block of 10 ms: a sound posted now leaves the mixer within it.
    want.samples = Uint16(AudioBlockFrames);
    want.callback = [](void* self, Uint8* stream, int len) {
      static_cast<TSdlAudio*>(self)->FSource.Render(reinterpret_cast<std::int16_t*>(stream),
                                                    len / int(2 * sizeof(std::int16_t)));
    };
    want.userdata = this;
    // SDL converts to whatever the device takes.
    FDevice = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (FDevice == 0) {
      const std::string why = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      throw Exception(why);
    }
    SDL_PauseAudioDevice(FDevice, 0);
  }
  ~TSdlAudio() override {
    SDL_CloseAudioDevice(FDevice);  // waits for the callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // A device that went away is stopped by SDL and stays so.
  bool Alive() override { return SDL_GetAudioDeviceStatus(FDevice) == SDL_AUDIO_PLAYING; }

 private:
  TAudioSource& FSource;
  SDL_AudioDeviceID FDevice = 0;
};

}  // namespace

std::unique_ptr<TAudioDevice> OpenSdlAudio(TAudioSource& source) { return std::make_unique<TSdlAudio>(source); }
