#pragma once
// Saves a picture as an uncompressed PNG file, for looking at what was drawn.
#include <string>

#include "platform/Graphics.h"

// Returns false when the file could not be written.
bool SavePng(const TBitmap& bitmap, const std::string& path);
