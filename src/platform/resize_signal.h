#pragma once

namespace qv {

// SIGWINCH, the host window's change of size, as a byte in a pipe that a blocked read waits on.
class ResizeSignal {
 public:
  static int install();
  // Takes every pending notice; true when there was one.
  static bool take();
};

}  // namespace qv
