// Messages for standard error: the same on every system; WriteStandardError
// hands their lines to the system.
#include "platform/os/Codepage.h"
#include "platform/os/Errors.h"
#include "platform/os/System.h"

void ConsoleLines(const std::string& utf8) {
  // A message of several lines (CR between them, as the dialogs take them)
  // gives as many lines here, each marked as the game's.
  std::string lines;
  std::size_t start = 0;
  for (std::size_t cr; (cr = utf8.find('\r', start)) != std::string::npos; start = cr + 1)
    lines += "plumbo: " + utf8.substr(start, cr - start) + "\n";
  lines += "plumbo: " + utf8.substr(start) + "\n";
  WriteStandardError(lines);
}

void ConsoleError(const std::string& message) { ConsoleLines(Cp1252ToUtf8(message)); }

void ConsoleError(const std::exception& error) {
  const auto* own = dynamic_cast<const Exception*>(&error);
  if (own && !own->ConsoleText().empty())
    ConsoleLines(own->ConsoleText());
  else
    ConsoleError(std::string(error.what()));
}
