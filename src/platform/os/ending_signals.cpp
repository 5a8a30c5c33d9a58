/*
 * Blocks the signals by mask, so one that arrives stays pending until the old mask returns or
 * take_pending consumes it.
 */
#include "platform/os/ending_signals.h"

#include <ctime>
#include <initializer_list>

namespace qv {

EndingSignalsHeld::EndingSignalsHeld() {
  sigemptyset(&held_);
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaddset(&held_, signal);
  sigprocmask(SIG_BLOCK, &held_, &old_mask_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
}

int EndingSignalsHeld::take_pending() {
  // A zero timeout polls without waiting; -1 for nothing pending becomes 0.
  const timespec now{};
  const int signal = sigtimedwait(&held_, nullptr, &now);
  return signal > 0 ? signal : 0;
}

}  // namespace qv
