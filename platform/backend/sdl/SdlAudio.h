#pragma once
// Sound through SDL's audio: its subsystem starts at the first device and
// ends with the last.
#include <memory>

#include "platform/audio/AudioDevice.h"

// Raises Exception when no device can be opened, with SDL's reason.
std::unique_ptr<TAudioDevice> OpenSdlAudio(TAudioSource& source);
