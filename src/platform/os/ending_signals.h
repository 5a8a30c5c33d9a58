#pragma once

#include <signal.h>

namespace qv {

// While it lives, the signals that ask the program to end (SIGTERM, SIGHUP, SIGINT, SIGQUIT) are
// held back, so that a step that must not be cut in two finishes first; when it ends, one that
// came meanwhile takes effect. Holds nest.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  // A signal held back since, taken so that it no longer takes effect; 0 when none came. For a
  // caller that stops between its steps and says so instead of ending at once.
  int take_pending();

 private:
  sigset_t held_{};
  sigset_t old_mask_{};
};

}  // namespace qv
