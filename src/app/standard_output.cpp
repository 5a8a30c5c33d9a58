#include "app/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/os/size_limit_signal.h"

namespace qv {

namespace {

// 0, or the errno value of the first write that failed. Unbuffered, so that no failure waits in
// a buffer for an exit that cannot report it.
int write_all(int fd, std::string_view text) {
  const SizeLimitFailsWrites size_limit;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

void tell_write_error(int error) {
  std::fprintf(stderr, "qvconfig: write error: %s\n", std::strerror(error));
}

bool OutputStream::write(std::string_view text) {
  if (error_ != 0) return false;
  error_ = write_all(STDOUT_FILENO, text);
  if (error_ == 0) return true;
  tell_write_error(error_);
  return false;
}

bool OutputStream::close() {
  // Some file systems report a failed write only when the file is closed.
  if (::close(STDOUT_FILENO) != 0 && error_ == 0 && errno != EINTR) {
    error_ = errno;
    tell_write_error(error_);
  }
  return error_ == 0;
}

bool print_output(std::string_view text) {
  OutputStream out;
  const bool written = out.write(text);
  return out.close() && written;
}

}  // namespace qv
