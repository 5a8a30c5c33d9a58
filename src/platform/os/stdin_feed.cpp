/*
 * Turns the bytes of a descriptor and the SIGINTs of a signal pipe into input events. Both poll
 * and wait call fill only when nothing is queued; fill gathers breaks, bytes and the end of input,
 * and next hands out one event at a time in that order. The end stays set, so every later wait
 * reports it once the queue is empty.
 */
#include "platform/os/stdin_feed.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "platform/os/signal_pipe.h"

namespace qv {

namespace {
constexpr std::uint8_t ctrl_c = 0x03;
}

StdinFeed::StdinFeed(int fd) : fd_(fd), break_fd_(SignalPipe::install(SIGINT)) {}

void StdinFeed::fill(bool block) {
  for (;;) {
    // poll() passes over the descriptors that are -1.
    const std::array<int, 2> ending = ending_ ? ending_->fds() : std::array<int, 2>{-1, -1};
    std::array<pollfd, 4> fds{
        {{fd_, POLLIN, 0}, {break_fd_, POLLIN, 0}, {ending[0], POLLIN, 0}, {ending[1], POLLIN, 0}}};
    const int ready = ::poll(fds.data(), fds.size(), block ? -1 : 0);
    if (ready < 0) {
      if (errno == EINTR) continue;
      ended_ = true;
      return;
    }
    if (ending_) ending_->check();
    if ((fds[1].revents & POLLIN) != 0) {
      while (SignalPipe::take(SIGINT)) ++breaks_;
    }
    // A hang-up may come without POLLIN, and only the read then tells the end.
    if (!ended_ && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      std::array<std::uint8_t, 256> chunk{};
      const ssize_t n = ::read(fd_, chunk.data(), chunk.size());
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) {
        ended_ = true;
      } else {
        bytes_.insert(bytes_.end(), chunk.begin(), chunk.begin() + n);
      }
    }
    // A wake that brought neither a break, a byte nor the end sends a blocking call back to poll.
    if (!block || breaks_ > 0 || !bytes_.empty() || ended_) return;
  }
}

std::optional<InputEvent> StdinFeed::next() {
  // A SIGINT overtakes keys already queued, while a Ctrl-C that came as a byte waits its turn
  // among them.
  if (breaks_ > 0) {
    --breaks_;
    return InputEvent::brk();
  }
  if (!bytes_.empty()) {
    const std::uint8_t byte = bytes_.front();
    bytes_.pop_front();
    return byte == ctrl_c ? InputEvent::brk() : InputEvent::key(byte);
  }
  if (ended_) return InputEvent::end();
  return std::nullopt;
}

std::optional<InputEvent> StdinFeed::poll() {
  if (breaks_ == 0 && bytes_.empty() && !ended_) fill(false);
  auto event = next();
  // The end is not something typed ahead; it is reported when the program waits.
  if (event && event->kind == InputKind::End) return std::nullopt;
  return event;
}

InputEvent StdinFeed::wait() {
  if (breaks_ == 0 && bytes_.empty() && !ended_) fill(true);
  const auto event = next();
  return event ? *event : InputEvent::end();
}

}  // namespace qv
