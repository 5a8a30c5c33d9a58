/*
 * Opens a pseudo-terminal pair and plays the far end of the line on its master side. Bytes sent go
 * to the master, and what comes back is appended to one growing buffer, which the timed reads
 * share: one searches the whole buffer for a text, the other returns the part added during its own
 * wait. Terminal modes are read from the slave and can be compared field by field.
 */
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>

namespace qv::test {

PseudoTerminal::PseudoTerminal() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
  // The slave can be opened once grantpt and unlockpt have succeeded. On an early return slave_
  // stays -1, so ok() is false.
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  const char* name = ::ptsname(master_);
  if (name == nullptr) return;
  // ptsname returns a pointer to static storage that a later call may overwrite, so the name is
  // copied.
  slave_path_ = name;
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
}

PseudoTerminal::~PseudoTerminal() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

termios PseudoTerminal::line_mode() const {
  termios mode{};
  ::tcgetattr(slave_, &mode);
  return mode;
}

bool PseudoTerminal::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n <= 0) return false;
    // A write may take part of the bytes; the rest goes out in the next round.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool PseudoTerminal::read_some(int ms) {
  pollfd fd{master_, POLLIN, 0};
  if (::poll(&fd, 1, ms) <= 0 || (fd.revents & POLLIN) == 0) return false;
  std::array<char, 4096> buffer{};
  const ssize_t n = ::read(master_, buffer.data(), buffer.size());
  if (n <= 0) return false;
  received.append(buffer.data(), static_cast<std::size_t>(n));
  return true;
}

bool PseudoTerminal::read_until(std::string_view text, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // The search covers everything received so far, so a text that came before this call returns
  // true at once. To wait for a second occurrence, the caller has to clear received first.
  while (received.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return false;
    read_some(static_cast<int>(left));
  }
  return true;
}

std::string PseudoTerminal::read_for(int ms) {
  const std::size_t before = received.size();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) break;
    // A false result does not end the wait: the loop runs until its deadline, even when the line
    // is silent.
    read_some(static_cast<int>(left));
  }
  return received.substr(before);
}

bool same_mode(const termios& a, const termios& b) {
  for (std::size_t i = 0; i < NCCS; ++i) {
    if (a.c_cc[i] != b.c_cc[i]) return false;
  }
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && cfgetispeed(&a) == cfgetispeed(&b) &&
         cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace qv::test
