/*
 * Turns the program's arguments into an answer, text and exit code together, and prints nothing
 * itself; the caller writes Out and Err and ends the process unless Play is still true.
 */
#include "window/CommandLine.h"

#include "platform/os/System.h"

namespace {

std::string Usage(const std::string& settingsPath) {
  return "Usage: plumbo [OPTION]\n"
         "A falling-block puzzle game.\n"
         "\n"
         "Options:\n"
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and exit\n"
         "\n"
         "Settings file: " + settingsPath + "\n"
         "\n"
         "Environment:\n"
         "  PLUMBO_PIECES    the first pieces of the run in their order, digits\n"
         "                   0 to 6 (for tests and showing a game)\n" +
         EnvironmentHelp();
}
}  // namespace

TCommandLineAnswer AnswerCommandLine(const std::vector<std::string>& args, const std::string& version,
                                     const std::string& settingsPath) {
  TCommandLineAnswer answer;
  if (args.empty()) return answer;
  answer.Play = false;
  // The first option decides; an unknown one anywhere is an error, so a typo
  // never passes unseen behind a known one.
  for (const std::string& a : args)
    if (a != "--help" && a != "-h" && a != "--version" && a != "-V") {
      // Out is still empty here, so "--help --bogus" gives only the error and exit code 2.
      answer.ExitCode = 2;
      // A lone "-" or an empty string fails the size test and is reported as an unexpected
      // argument, "-x" as an unknown option.
      answer.Err = (a.size() > 1 && a[0] == '-' ? "plumbo: unknown option '" + a + "'"
                                                 : "plumbo: unexpected argument '" + a + "'") +
                   "; try 'plumbo --help'\n";
      return answer;
    }
  // Only known options get this far, so whatever is not a version option asks for help.
  if (args.front() == "--version" || args.front() == "-V")
    answer.Out = "plumbo " + version + "\n";
  else
    answer.Out = Usage(settingsPath);
  return answer;
}
