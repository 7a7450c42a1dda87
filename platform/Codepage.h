#pragma once
// Game text is single-byte Windows-1252; the font renderer and the keyboard speak UTF-8.
#include <string>

std::string Cp1252ToUtf8(const std::string& text);
// Characters that Windows-1252 cannot hold are dropped.
std::string Utf8ToCp1252(const std::string& text);
