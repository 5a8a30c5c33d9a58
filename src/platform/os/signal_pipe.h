#pragma once

namespace qv {

// A signal as bytes in a pipe that a blocked read waits on: SIGINT (the user's Ctrl-C when the
// terminal sends it as a signal, or another process does) wakes a key read like a key, SIGWINCH
// (the window's new size) lets the screen be repainted while the program waits. The handler only
// writes one byte.
class SignalPipe {
 public:
  // Installs the handler once for the process; later calls give the same pipe. -1 on failure.
  static int install(int signal);
  // Takes one pending delivery of the signal; false when there is none.
  static bool take(int signal);
};

}  // namespace qv
