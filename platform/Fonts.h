#pragma once
// Font faces found through fontconfig and rendered with SDL_ttf.
#include <string>

#include "platform/Graphics.h"

// The file and family that stand in for a font name; raises Exception with a
// clear message when no usable face exists on this machine.
struct TFontFile {
  std::string Path;
  std::string Family;
};
TFontFile FindFontFile(const std::string& name, bool bold);

// Size of a line of Windows-1252 text in the font.
TSize MeasureText(const TFont& font, const std::string& text);
// Draws the text in the font's colour, blended onto the target inside clip
// (the target's coordinates).
void RenderText(TBitmap& target, const TRect& clip, int x, int y, const TFont& font, const std::string& text);
