/*
 * Switches a terminal to raw mode and puts the earlier settings back on restore(), destruction,
 * normal exit or one of the listed fatal signals. Each of these routes runs give_back(), which
 * works from one process-wide record and acts only while that record is active. The leave sequence
 * goes to standard output before the settings return.
 */
#include "platform/terminal_mode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace qv {

namespace {

// A signal handler can reach only process-wide state; this is all it needs.
struct Saved {
  bool active = false;
  int fd = -1;
  termios mode{};
  std::array<char, 256> leave{};
  std::size_t leave_length = 0;
};
Saved saved;

constexpr std::array<int, 8> fatal_signals = {SIGTERM, SIGHUP, SIGQUIT, SIGABRT,
                                              SIGSEGV, SIGBUS, SIGFPE,  SIGILL};

// Async-signal-safe: write() and tcsetattr() only.
void give_back() {
  if (!saved.active) return;
  // Cleared first, so a later call, such as the exit hook after restore(), sends nothing twice.
  saved.active = false;
  if (saved.leave_length > 0) {
    [[maybe_unused]] const ssize_t n =
        ::write(STDOUT_FILENO, saved.leave.data(), saved.leave_length);
  }
  ::tcsetattr(saved.fd, TCSAFLUSH, &saved.mode);
}

// Raising the signal again under its default action lets the process still end by that signal.
extern "C" void on_fatal_signal(int signal) {
  give_back();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

extern "C" void on_exit_hook() {
  give_back();
}

}  // namespace

TerminalMode::~TerminalMode() {
  restore();
}

bool TerminalMode::enter_raw(int fd) {
  if (::isatty(fd) == 0) return false;
  termios mode{};
  if (::tcgetattr(fd, &mode) != 0) return false;
  saved.fd = fd;
  saved.mode = mode;
  static bool hooks_installed = false;
  if (!hooks_installed) {
    hooks_installed = true;
    std::atexit(on_exit_hook);
    for (const int signal : fatal_signals) {
      struct sigaction action {};
      action.sa_handler = on_fatal_signal;
      sigemptyset(&action.sa_mask);
      ::sigaction(signal, &action, nullptr);
    }
  }
  cfmakeraw(&mode);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSAFLUSH, &mode) != 0) return false;
  // Set only once raw mode is in place; after a failed switch there is nothing to give back.
  saved.active = true;
  return true;
}

void TerminalMode::set_leave_sequence(const std::string& bytes) {
  saved.leave_length = std::min(bytes.size(), saved.leave.size());
  std::memcpy(saved.leave.data(), bytes.data(), saved.leave_length);
}

void TerminalMode::restore() {
  give_back();
}

}  // namespace qv
