/*
 * Gives failures a small exception hierarchy rooted in std::runtime_error: a handler for Exception
 * catches them all, and one for EStreamError catches read, write, open and create failures alike.
 */
#pragma once
// Failures are exceptions that carry a message; the classes are the ones the
// program's messages name.
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// The using line inherits the base's constructors, so each class made here is built from a
// message.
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
PLUMBO_ERROR_CLASS(EStringListError, Exception)
PLUMBO_ERROR_CLASS(EInvalidOperation, Exception)
PLUMBO_ERROR_CLASS(EOutOfMemory, Exception)

#undef PLUMBO_ERROR_CLASS
