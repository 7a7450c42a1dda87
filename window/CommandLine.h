#pragma once
// What the game answers on its command line before it opens any window: its
// version, a short usage, or an error for what it does not know.
#include <string>
#include <vector>

struct TCommandLineAnswer {
  bool Play = true;      // no option: the game starts
  int ExitCode = 0;      // otherwise the process ends with this
  std::string Out, Err;  // what goes to standard output and standard error
};

// ARGS without the program's name; SETTINGSPATH is where this game keeps its
// settings file (shown by the usage).
TCommandLineAnswer AnswerCommandLine(const std::vector<std::string>& args, const std::string& version,
                                     const std::string& settingsPath);
