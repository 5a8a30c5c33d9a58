#pragma once

namespace qv {

// SIGINT is the user's Ctrl-C when the terminal delivers one as a signal (or another process
// sends it). The handler only writes a byte into a pipe that the keyboard reader waits on, so a
// break wakes a blocked read like a key does.
class BreakSignal {
 public:
  // Installs the handler once for the process; later calls return the same pipe.
  static int install();
  // Takes one pending break from the pipe; false when there is none.
  static bool take();
};

}  // namespace qv
