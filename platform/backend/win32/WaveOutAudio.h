#pragma once
// Sound on Windows through the system's own waveOut (winmm).
#include <memory>

#include "platform/audio/AudioDevice.h"

// Raises Exception when no device can be opened, with the system's reason.
std::unique_ptr<TAudioDevice> OpenWaveOutAudio(TAudioSource& source);
