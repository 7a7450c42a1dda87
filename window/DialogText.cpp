#include "window/DialogText.h"

namespace {
constexpr std::size_t LineWidth = 38;

// A word of any length as lines of at most LineWidth characters.
std::string BrokenWord(const std::string& word) {
  std::string lines;
  std::size_t start = 0;
  while (word.size() - start > LineWidth) {
    // After a folder's separator: '/', or '\\' on Windows.
    std::size_t end = word.find_last_of("/\\", start + LineWidth - 1);
    // A separator at the very start of a line is no place to break.
    end = end == std::string::npos || end <= start ? start + LineWidth : end + 1;
    lines.append(word, start, end - start).append("\r");
    start = end;
  }
  return lines.append(word, start);
}
}  // namespace

std::string FitDialogText(const std::string& text) {
  std::string broken, word;
  const auto endWord = [&] {
    broken += word.size() > LineWidth ? BrokenWord(word) : word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == '\r') {
      endWord();
      broken += c;
    } else {
      word += c;
    }
  }
  endWord();
  std::string shown;
  for (char c : broken) shown.append(c == '&' ? "&&" : std::string(1, c));
  return shown;
}
