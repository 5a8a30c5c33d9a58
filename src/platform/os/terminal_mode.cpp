#include "platform/os/terminal_mode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace qv {

namespace {

// A signal handler can reach only process-wide state; this is all it needs.
struct Saved {
  std::atomic<bool> active{false};
  std::atomic<bool> has_mode{false};  // fd is a terminal, and mode how it was
  std::atomic<bool> is_line{false};   // fd is a serial line of the run's own
  int fd = -1;
  termios mode{};
  std::array<char, 256> leave{};
  std::atomic<std::size_t> leave_length{0};
  bool hooks_installed = false;  // never touched by a handler
};
Saved saved;
// The one record of the process's terminal. The handlers read it through lock-free atomics,
// which are safe in a handler; the mode and the bytes are written before what shows them.
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<std::size_t>::is_always_lock_free);

constexpr std::array<int, 8> fatal_signals = {SIGTERM, SIGHUP, SIGQUIT, SIGABRT,
                                              SIGSEGV, SIGBUS, SIGFPE,  SIGILL};

// Async-signal-safe: write(), tcflush() and tcsetattr() only.
void give_back(bool by_signal) {
  if (!saved.active.exchange(false)) return;
  const std::size_t leave_length = saved.leave_length.load();
  if (leave_length > 0) {
    [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, saved.leave.data(), leave_length);
  }
  if (!saved.has_mode.load()) return;
  if (by_signal && saved.is_line.load()) ::tcflush(saved.fd, TCOFLUSH);
  ::tcsetattr(saved.fd, TCSAFLUSH, &saved.mode);
}

extern "C" void on_fatal_signal(int signal) {
  give_back(true);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

extern "C" void on_exit_hook() {
  give_back(false);
}

void install_ways_out() {
  if (saved.hooks_installed) return;
  saved.hooks_installed = true;
  std::atexit(on_exit_hook);
  for (const int signal : fatal_signals) {
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

// SIGINT ends the run, the terminal given back, unless whoever started the program has it ignored
// (a background run). A key feed that reads Ctrl-C as the break puts its own handler over this.
void end_on_sigint() {
  struct sigaction before {};
  ::sigaction(SIGINT, nullptr, &before);
  if (before.sa_handler != SIG_IGN) {
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
  }
}

// Notes the mode of the terminal on fd, if it is one, to be put back on the way out.
bool note_mode(int fd) {
  termios mode{};
  if (::isatty(fd) == 0 || ::tcgetattr(fd, &mode) != 0) return false;
  saved.fd = fd;
  saved.mode = mode;
  saved.has_mode.store(true);
  return true;
}

}  // namespace

bool ProcessTerminal::enter_raw(int fd) {
  if (!note_mode(fd)) return false;
  install_ways_out();
  termios mode = saved.mode;
  cfmakeraw(&mode);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSAFLUSH, &mode) != 0) return false;
  saved.active.store(true);
  return true;
}

bool ProcessTerminal::enter_line(int fd, const termios& mode) {
  if (!note_mode(fd)) return false;
  install_ways_out();
  // The keys of the terminal the program was started from are nobody's; its Ctrl-C ends the run.
  end_on_sigint();
  saved.is_line.store(true);
  if (::tcsetattr(fd, TCSAFLUSH, &mode) != 0) return false;
  saved.active.store(true);
  return true;
}

void ProcessTerminal::guard(int fd) {
  note_mode(fd);
  install_ways_out();
  // Nobody reads the terminal's keys, so Ctrl-C is the terminal's own signal.
  end_on_sigint();
  saved.active.store(true);
}

void ProcessTerminal::set_leave_sequence(const std::string& bytes) {
  // Hidden from the handlers while it changes.
  saved.leave_length.store(0);
  const std::size_t length = std::min(bytes.size(), saved.leave.size());
  std::memcpy(saved.leave.data(), bytes.data(), length);
  saved.leave_length.store(length);
}

void ProcessTerminal::restore() {
  give_back(false);
}

}  // namespace qv
