#pragma once

#include <string>

namespace qv {

// Puts a terminal on standard input into raw mode (every byte as typed, Ctrl-C a byte, output
// unchanged) and gives it back as it was on every way out: a normal end, exit(), and the
// signals that end a process. Does nothing when standard input is no terminal.
class TerminalMode {
 public:
  TerminalMode() = default;
  ~TerminalMode();
  TerminalMode(const TerminalMode&) = delete;
  TerminalMode& operator=(const TerminalMode&) = delete;

  bool enter_raw(int fd);
  // Bytes written to standard output before the terminal is given back (leaving an alternate
  // screen, showing the cursor); sent on every way out, signals included.
  void set_leave_sequence(const std::string& bytes);
  void restore();
};

}  // namespace qv
