#pragma once
// How many screen pixels a window pixel takes: a whole factor, from the
// display's dots per inch or the player's PLUMBO_SCALE.
#include <string>

// The Xft.dpi value of an X resource string (as xrdb keeps it on the root
// window); 0 when it has none or none that reads as a number.
double DpiOfResources(const std::string& resources);

// Whether VALUE is a scale the player may set: a whole number from 1 to 8.
bool IsScaleSetting(const char* value);

// PLUMBO_SCALE when it is a whole number from 1 to 8 (null or anything else:
// not given); otherwise from DPI: 1 below 192 (96, 120 and 144 dpi), 2 from
// 192, 3 from 288, ... at most 8. No dpi known (0) is 1.
int ScaleFactorOf(const char* plumboScale, double dpi);
