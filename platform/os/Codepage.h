#pragma once
// Game text is single-byte Windows-1252; the font renderer and the keyboard speak UTF-8.
#include <string>

// The character a byte stands for; the five bytes Windows leaves undefined
// stand for the C1 controls of the same number.
char32_t Cp1252Char(unsigned char byte);
std::string Cp1252ToUtf8(const std::string& text);
// Characters that Windows-1252 cannot hold are dropped.
std::string Utf8ToCp1252(const std::string& text);
// A file name as the system gives it (UTF-8) in the game's messages: characters
// that Windows-1252 cannot hold become '?', so the name keeps its shape; bytes
// that are not UTF-8 are taken as Windows-1252 already (a folder named in Latin-1).
std::string FileNameToCp1252(const std::string& name);
