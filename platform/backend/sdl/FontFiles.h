#pragma once
// The font files fontconfig finds for a font name, behind the SDL_ttf glyphs.
#include <string>

// The file and family that stand in for a font name; raises Exception with a
// clear message when no usable face exists on this machine.
struct TFontFile {
  std::string Path;
  std::string Family;
};
TFontFile FindFontFile(const std::string& name, bool bold);
