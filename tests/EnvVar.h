#pragma once
// Sets or unsets one environment variable for a test's lifetime, then puts the
// old value back.
#include <cstdlib>
#include <optional>
#include <string>

#ifdef _WIN32
// The C runtime's environment, which getenv reads; "" stands for unset there.
inline void setenv(const char* name, const char* value, int) { ::_putenv_s(name, value); }
inline void unsetenv(const char* name) { ::_putenv_s(name, ""); }
#endif

class TEnvVar {
 public:
  TEnvVar(const char* name, const char* value) : FName(name) {
    if (const char* old = std::getenv(name)) FOld = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~TEnvVar() {
    if (FOld)
      ::setenv(FName.c_str(), FOld->c_str(), 1);
    else
      ::unsetenv(FName.c_str());
  }
  TEnvVar(const TEnvVar&) = delete;
  TEnvVar& operator=(const TEnvVar&) = delete;

 private:
  std::string FName;
  std::optional<std::string> FOld;
};
