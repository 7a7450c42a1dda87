#pragma once
// How many screen pixels a window pixel takes: a whole factor, from the
// display's dots per inch or the player's PLUMBO_SCALE.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/Region.h"

// Window pixels to screen pixels and back, by a whole factor; Down rounds
// towards minus infinity, so a place left of the screen stays left of it.
struct TScale {
  int F = 1;
  int Up(int v) const { return v * F; }
  int Down(int v) const { return v >= 0 ? v / F : -((-v + F - 1) / F); }
};

// Whether a press at X, Y of a window in screen pixels lies where HIT_TEST
// (which answers in window pixels) moves the window; false without one.
bool DraggableAtScreen(const std::function<bool(int x, int y)>& hitTest, TScale scale, int x, int y);

// The W x H pixels at SRC (rows STRIDE pixels apart) with each pixel a block of
// F x F: (W * F) x (H * F) pixels, rows W * F apart.
std::vector<std::uint32_t> Enlarged(const std::uint32_t* src, int stride, int w, int h, int f);
// A shape's spans the same way: each span F rows, F times as wide.
std::vector<TSpan> Enlarged(const std::vector<TSpan>& spans, int f);

// The Xft.dpi value of an X resource string (as xrdb keeps it on the root
// window); 0 when it has none or none that reads as a number.
double DpiOfResources(const std::string& resources);

// Whether VALUE is a scale the player may set: a whole number from 1 to 8.
bool IsScaleSetting(const char* value);

// PLUMBO_SCALE when it is a whole number from 1 to 8 (null or anything else:
// not given); otherwise from DPI: 1 below 192 (96, 120 and 144 dpi), 2 from
// 192, 3 from 288, ... at most 8. No dpi known (0) is 1.
int ScaleFactorOf(const char* plumboScale, double dpi);
