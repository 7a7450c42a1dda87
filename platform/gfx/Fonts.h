#pragma once
// The glyph interface: how wide a text is and how it looks, in a font. Each
// system rasterises the glyphs its own way (gfx/ttf on Linux, gfx/gdi on
// Windows; gfx/Glyphs.h); the canvas draws its text through these two alone.
#include <string>

#include "platform/gfx/Graphics.h"

// Size of a line of Windows-1252 text in the font: the sum of the characters'
// advances by the font's line height. Overhanging glyph parts are not counted.
TSize MeasureText(const TFont& font, const std::string& text);
// Draws the text in the font's colour, blended onto the target inside clip
// (the target's coordinates), the pen starting at (x, y) and moving by each
// character's advance; overhangs are drawn where the clip allows. Returns the
// rectangle of the target that was drawn on (empty if none).
TRect RenderText(TBitmap& target, const TRect& clip, int x, int y, const TFont& font, const std::string& text);
