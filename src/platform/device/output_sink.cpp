/*
 * Collects output bytes in memory and writes them out once a block has gathered or a flush is
 * asked for.
 */
#include "platform/device/output_sink.h"

#include <unistd.h>

#include <cerrno>

namespace qv {

namespace {
constexpr std::size_t block = 4096;
}

void FdOutput::put_byte(std::uint8_t byte) {
  buffer_.push_back(byte);
  if (buffer_.size() >= block) flush();
}

void FdOutput::put_bytes(std::span<const std::uint8_t> bytes) {
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  if (buffer_.size() >= block) flush();
}

void FdOutput::flush() {
  std::size_t done = 0;
  // A write may take only part: if 3000 of 5000 bytes go, the next pass sends 2000.
  while (done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // the terminal is gone, or the disk full; nothing more can be shown
      if (error_ == 0) error_ = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // After a failure the unsent rest is dropped too, so the buffer cannot grow forever.
  buffer_.clear();
}

}  // namespace qv
