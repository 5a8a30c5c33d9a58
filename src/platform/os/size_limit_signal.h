#pragma once

#include <csignal>

namespace qv {

// While it lives, SIGXFSZ is ignored, so that a write past a file-size limit (ulimit -f) fails
// with EFBIG, which can be told and answered, instead of ending the program without a word.
class SizeLimitFailsWrites {
 public:
  SizeLimitFailsWrites() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &old_);
  }
  ~SizeLimitFailsWrites() { sigaction(SIGXFSZ, &old_, nullptr); }
  SizeLimitFailsWrites(const SizeLimitFailsWrites&) = delete;
  SizeLimitFailsWrites& operator=(const SizeLimitFailsWrites&) = delete;

 private:
  struct sigaction old_ {};
};

}  // namespace qv
