/*
 * Turns SIGWINCH into something poll() can wait on: the handler writes to a pipe made by
 * install(), which returns the read end, and take() empties it. Until install() has succeeded,
 * take() returns false.
 */
#include "platform/resize_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace qv {

namespace {
// The one piece of process-wide state a signal handler needs.
int pipe_fds[2] = {-1, -1};

extern "C" void on_sigwinch(int /*signal*/) {
  // write() may change errno, which the interrupted code may be about to read.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(pipe_fds[1], &byte, 1);
  errno = saved;
}
}  // namespace

int ResizeSignal::install() {
  if (pipe_fds[0] >= 0) return pipe_fds[0];
  // Non-blocking at both ends: a full pipe cannot hang the handler, and take() stops once the pipe
  // is empty.
  if (::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  struct sigaction action {};
  action.sa_handler = on_sigwinch;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &action, nullptr);
  return pipe_fds[0];
}

bool ResizeSignal::take() {
  if (pipe_fds[0] < 0) return false;
  bool any = false;
  char byte = 0;
  while (::read(pipe_fds[0], &byte, 1) == 1) any = true;
  return any;
}

}  // namespace qv
