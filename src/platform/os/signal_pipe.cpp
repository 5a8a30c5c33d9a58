/*
 * Turns signal deliveries into bytes in a pipe per signal number, so that ordinary code can poll
 * for them. install creates the pipe before setting the handler, because the handler looks it up
 * in the shared table.
 */
#include "platform/os/signal_pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace qv {

namespace {

// The one piece of process-wide state a signal handler needs: a pipe per signal.
std::array<std::array<int, 2>, NSIG> pipes = [] {
  std::array<std::array<int, 2>, NSIG> all{};
  // Zero is a valid descriptor, so -1 marks a pipe not yet created.
  for (auto& p : all) p = {-1, -1};
  return all;
}();

extern "C" void on_signal(int signal) {
  // The interrupted code may be about to read errno, which write can change.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(pipes[static_cast<std::size_t>(signal)][1], &byte, 1);
  errno = saved;
}

}  // namespace

int SignalPipe::install(int signal) {
  if (signal <= 0 || signal >= NSIG) return -1;
  auto& p = pipes[static_cast<std::size_t>(signal)];
  if (p[0] >= 0) return p[0];
  // Non-blocking, so a full pipe cannot stall the handler and an empty one lets take return false.
  if (::pipe2(p.data(), O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, nullptr);
  return p[0];
}

bool SignalPipe::take(int signal) {
  if (signal <= 0 || signal >= NSIG) return false;
  const int fd = pipes[static_cast<std::size_t>(signal)][0];
  char byte = 0;
  return fd >= 0 && ::read(fd, &byte, 1) == 1;
}

}  // namespace qv
