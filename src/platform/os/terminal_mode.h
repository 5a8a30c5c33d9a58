#pragma once

#include <termios.h>

#include <string>

namespace qv {

// The terminal of the run, of which a process has one (the one on standard input, or a serial
// line the run opened instead): it is put into raw mode (every byte as typed, Ctrl-C a byte,
// output unchanged) and given back as it was on every way out: a normal end, exit(), and the
// signals that end a process. The signal handlers can reach only process-wide state, so this is
// one process-wide record with static operations, not objects. Does nothing when standard input
// is no terminal.
class ProcessTerminal {
 public:
  ProcessTerminal() = delete;

  static bool enter_raw(int fd);
  // For a serial line the run opened itself: puts it into `mode`, given back on the same ways
  // out. A line the other end holds stopped (XOFF, or CTS down) would never drain, so on a
  // signal what is still queued for it is thrown away before the mode is put back.
  static bool enter_line(int fd, const termios& mode);
  // For a run that paints the terminal without reading its keys (a key script): the mode stays
  // as it is, and is put back with the leave sequence on the same ways out, Ctrl-C's SIGINT
  // among them, since nothing else makes Ctrl-C mean anything then.
  static void guard(int fd);
  // Bytes written to standard output before the terminal is given back (leaving an alternate
  // screen, showing the cursor); sent on every way out, signals included.
  static void set_leave_sequence(const std::string& bytes);
  // Gives the terminal back now, if it is in raw mode; later calls do nothing.
  static void restore();

  // Gives the terminal back when it goes out of scope.
  class RestoreGuard {
   public:
    RestoreGuard() = default;
    ~RestoreGuard() { restore(); }
    RestoreGuard(const RestoreGuard&) = delete;
    RestoreGuard& operator=(const RestoreGuard&) = delete;
  };
};

}  // namespace qv
