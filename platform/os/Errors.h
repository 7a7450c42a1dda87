#pragma once
// Failures are exceptions that carry a message; the classes are the ones the
// program's messages name.
#include <stdexcept>
#include <string>
#include <utility>

class Exception : public std::runtime_error {
 public:
  // `message` is Western single-byte text, as the dialogs show it. A message
  // that names files may also come as `consoleText`, the same in UTF-8 with the
  // names in full, for standard error: Western text has no room for every
  // character a name may hold.
  explicit Exception(const std::string& message, std::string consoleText = {})
      : std::runtime_error(message), FConsoleText(std::move(consoleText)) {}
  std::string Message() const { return what(); }
  const std::string& ConsoleText() const { return FConsoleText; }

 private:
  std::string FConsoleText;  // "" when the message is all there is
};

#define PLUMBO_ERROR_CLASS(Name, Base) \
  class Name : public Base {           \
   public:                             \
    using Base::Base;                  \
  };

PLUMBO_ERROR_CLASS(EStreamError, Exception)
PLUMBO_ERROR_CLASS(EReadError, EStreamError)
PLUMBO_ERROR_CLASS(EWriteError, EStreamError)
PLUMBO_ERROR_CLASS(EFOpenError, EStreamError)
PLUMBO_ERROR_CLASS(EFCreateError, EStreamError)
// A whole file that another program keeps to itself (Windows' sharing rules):
// there, and not damaged, only out of reach for now.
PLUMBO_ERROR_CLASS(EFileInUse, EFOpenError)
PLUMBO_ERROR_CLASS(EStringListError, Exception)
PLUMBO_ERROR_CLASS(EInvalidOperation, Exception)
PLUMBO_ERROR_CLASS(EOutOfMemory, Exception)

#undef PLUMBO_ERROR_CLASS
