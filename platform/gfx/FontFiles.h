#pragma once
// The face that stands in for a font name: a file fontconfig finds for the
// SDL_ttf glyphs on Linux, the face GDI takes on Windows. Only the glyph
// rasterisers and the tests ask.
#include <string>

// The file and family that stand in for a font name; raises Exception with a
// clear message when no usable face exists on this machine.
struct TFontFile {
  std::string Path;
  std::string Family;
};
TFontFile FindFontFile(const std::string& name, bool bold);
