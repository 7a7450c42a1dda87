#pragma once
// Font faces found through fontconfig and rendered with SDL_ttf.
#include <string>

#include "platform/gfx/Graphics.h"

// The file and family that stand in for a font name; raises Exception with a
// clear message when no usable face exists on this machine.
struct TFontFile {
  std::string Path;
  std::string Family;
};
TFontFile FindFontFile(const std::string& name, bool bold);

// Size of a line of Windows-1252 text in the font: the sum of the characters'
// advances by the font's line height. Overhanging glyph parts are not counted.
TSize MeasureText(const TFont& font, const std::string& text);
// Draws the text in the font's colour, blended onto the target inside clip
// (the target's coordinates), the pen starting at (x, y) and moving by each
// character's advance; overhangs are drawn where the clip allows. Returns the
// rectangle of the target that was drawn on (empty if none).
TRect RenderText(TBitmap& target, const TRect& clip, int x, int y, const TFont& font, const std::string& text);
