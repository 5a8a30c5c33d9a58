#pragma once

#include <array>
#include <functional>

namespace qv {

// For a run that has something to do before a signal ends it (write the screenshot of the screen
// that was up): SIGTERM and SIGHUP no longer end the process where they land but wake a key read,
// which runs `before_ending` and then lets the signal end the process as it would have. The
// handler only writes a byte; the work is done outside it, where anything may be called.
class EndingSignalWatch {
 public:
  explicit EndingSignalWatch(std::function<void()> before_ending);
  EndingSignalWatch(const EndingSignalWatch&) = delete;
  EndingSignalWatch& operator=(const EndingSignalWatch&) = delete;

  // The descriptors a blocked read polls so that the signals wake it; -1 for one not installed.
  std::array<int, 2> fds() const { return fds_; }
  // When one of the signals came: runs before_ending, then ends the process by that signal.
  // Returns only when none came.
  void check() const;

 private:
  std::function<void()> before_ending_;
  std::array<int, 2> fds_{-1, -1};
};

}  // namespace qv
