/*
 * Catches each watched signal in a pipe, then raises it again with its default action once the
 * callback has run.
 */
#include "platform/os/ending_signal_watch.h"

#include <signal.h>

#include <utility>

#include "platform/os/signal_pipe.h"

namespace qv {

namespace {
constexpr std::array<int, 2> watched = {SIGTERM, SIGHUP};
}

EndingSignalWatch::EndingSignalWatch(std::function<void()> before_ending)
    : before_ending_(std::move(before_ending)) {
  for (std::size_t i = 0; i < watched.size(); ++i) fds_[i] = SignalPipe::install(watched[i]);
}

void EndingSignalWatch::check() const {
  for (const int signal : watched) {
    if (!SignalPipe::take(signal)) continue;
    if (before_ending_) before_ending_();
    ::signal(signal, SIG_DFL);
    // Were the signal still blocked, raise would only leave it pending and the process would run
    // on.
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
  }
}

}  // namespace qv
