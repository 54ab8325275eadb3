// How a command fails: thrown to main, which prints the message on standard
// error and exits with the status, having written nothing to standard output.
#pragma once

#include <stdexcept>
#include <string>

// Bad input: a file that can't be read, an illegal move, a value out of range.
inline constexpr int kExitBadInput = 1;
// The command line itself is wrong; the usage of the command follows.
inline constexpr int kExitUsage = 2;
// The installation is broken: a file the program ships with (the trained
// evaluation) is missing or damaged. No input of the user's can mend it.
inline constexpr int kExitInstallation = 3;

class CliError : public std::runtime_error {
 public:
  CliError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

[[noreturn]] inline void FailInput(const std::string& message) {
  throw CliError(kExitBadInput, message);
}
[[noreturn]] inline void FailUsage(const std::string& message) {
  throw CliError(kExitUsage, message);
}
[[noreturn]] inline void FailInstallation(const std::string& message) {
  throw CliError(kExitInstallation, message);
}
