// Messages for standard error: the same on every system; ConsoleLines writes them.
#include "platform/os/Codepage.h"
#include "platform/os/Errors.h"
#include "platform/os/System.h"

void ConsoleError(const std::string& message) { ConsoleLines(Cp1252ToUtf8(message)); }

void ConsoleError(const std::exception& error) {
  const auto* own = dynamic_cast<const Exception*>(&error);
  if (own && !own->ConsoleText().empty())
    ConsoleLines(own->ConsoleText());
  else
    ConsoleError(std::string(error.what()));
}
