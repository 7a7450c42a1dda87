#pragma once
// Saves a picture as a PNG file (compressed with zlib), for looking at what was drawn
// and for the desktop's icons.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Graphics.h"

// Returns false when the file could not be written.
bool SavePng(const TBitmap& bitmap, const std::string& path);
// With an opacity per pixel (0 transparent to 255 opaque), row by row; alpha
// holds width x height values.
bool SavePng(const TBitmap& bitmap, const std::vector<std::uint8_t>& alpha, const std::string& path);
