#pragma once
// The look of the platform's own controls: their system colours and the edges,
// borders and captions they are drawn with.
#include <string>

#include "platform/gfx/Graphics.h"

inline constexpr TColor clBtnFace = 0xC0C0C0;
inline constexpr TColor clBtnShadow = 0x808080;
inline constexpr TColor clBtnHighlight = 0xFFFFFF;
inline constexpr TColor clGrayText = 0x808080;
inline constexpr TColor clWindow = 0xFFFFFF;
inline constexpr TColor clHighlight = 0x800000;  // navy: selected text
inline constexpr TColor clHighlightText = 0xFFFFFF;

enum class TBevelCut { bvNone, bvLowered, bvRaised };

// Draws a 1-pixel 3D edge inside r: light top-left and dark bottom-right when raised.
void DrawEdge(TCanvas& canvas, const TRect& r, TBevelCut cut);
// The two-pixel sunken border of list, combo and edit boxes.
void DrawSunkenBorder(TCanvas& canvas, const TRect& r);
// A control's caption in r with DrawText's flags; disabled, it is engraved.
void DrawCaption(TCanvas& canvas, const std::string& text, TRect r, unsigned flags, bool enabled);
