/*
 * Turns terminal bytes and signals into a queue of input events. fill polls the descriptor, the
 * signal pipes and the ending watch together, feeds what it reads to the decoder, and lets
 * drain_decoder sort the results into queued events and callbacks. poll and wait call fill only
 * when the queue is empty and the input has not ended, then take the oldest event.
 */
#include "platform/terminal/host_key_feed.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>

#include "platform/os/signal_pipe.h"

namespace qv {

namespace {

Millis now() {
  return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
}

// Several changes of size between two looks are one repaint.
bool take_all(int signal) {
  bool any = false;
  while (SignalPipe::take(signal)) any = true;
  return any;
}

}  // namespace

HostKeyFeed::HostKeyFeed(int fd, KeyMap map)
    : fd_(fd),
      break_fd_(SignalPipe::install(SIGINT)),
      resize_fd_(SignalPipe::install(SIGWINCH)),
      decoder_(std::move(map)) {}

void HostKeyFeed::drain_decoder() {
  while (auto decoded = decoder_.next()) {
    if (on_typed && decoded->kind != DecodedKind::Ignored) on_typed();
    // While the key map is shown, the next decoded item other than an ignored one only closes it
    // and is swallowed, a decoded break included; a break from SIGINT is queued in fill and does
    // not pass here.
    if (key_map_shown_ && decoded->kind != DecodedKind::Ignored) {
      key_map_shown_ = false;
      on_key_map(false);
      continue;
    }
    switch (decoded->kind) {
      case DecodedKind::Key:
        events_.push_back(InputEvent::key(decoded->code));
        break;
      case DecodedKind::Break:
        events_.push_back(InputEvent::brk());
        break;
      case DecodedKind::Ignored:
        if (on_reply) on_reply(decoded->bytes);
        break;
      case DecodedKind::Screenshot:
        if (on_screenshot) on_screenshot();
        break;
      case DecodedKind::KeyMap:
        if (on_key_map) {
          key_map_shown_ = true;
          on_key_map(true);
        }
        break;
    }
  }
}

void HostKeyFeed::fill(bool block) {
  for (;;) {
    int timeout = block ? -1 : 0;
    // A pending deadline shortens a blocking wait: with 50 ms left poll sleeps at most 50 ms, so
    // the decoder is ticked on time even if no byte follows.
    if (const auto deadline = decoder_.deadline()) {
      const auto left = (*deadline - now()).count();
      timeout = left <= 0 ? 0 : (block ? static_cast<int>(left) : 0);
    }
    const std::array<int, 2> ending = ending_ ? ending_->fds() : std::array<int, 2>{-1, -1};
    std::array<pollfd, 5> fds{{{ended_ ? -1 : fd_, POLLIN, 0},
                               {break_fd_, POLLIN, 0},
                               {resize_fd_, POLLIN, 0},
                               {ending[0], POLLIN, 0},
                               {ending[1], POLLIN, 0}}};
    const int ready = ::poll(fds.data(), fds.size(), timeout);
    if (ready < 0 && errno != EINTR) {
      ended_ = true;
      return;
    }
    if (ending_) ending_->check();
    if ((fds[1].revents & POLLIN) != 0) {
      while (SignalPipe::take(SIGINT)) events_.push_back(InputEvent::brk());
    }
    // The pipe is emptied before on_resize is tested; without a handler, a byte left there would
    // wake every later poll at once.
    if ((fds[2].revents & POLLIN) != 0 && take_all(SIGWINCH) && on_resize) on_resize();
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      std::array<std::uint8_t, 256> chunk{};
      const ssize_t n = ::read(fd_, chunk.data(), chunk.size());
      if (n > 0) {
        const Millis at = now();
        for (ssize_t i = 0; i < n; ++i) decoder_.feed(chunk[static_cast<std::size_t>(i)], at);
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        ended_ = true;
        decoder_.tick(now() + KeyDecoder::default_escape_timeout * 1000);
      }
    }
    if (const auto deadline = decoder_.deadline(); deadline && now() >= *deadline) {
      decoder_.tick(now());
    }
    drain_decoder();
    // A blocking call goes round again after a resize or a reply that queued no event.
    if (!block || !events_.empty() || ended_) return;
  }
}

std::optional<InputEvent> HostKeyFeed::next() {
  if (events_.empty()) return std::nullopt;
  const InputEvent event = events_.front();
  events_.pop_front();
  return event;
}

std::optional<InputEvent> HostKeyFeed::poll() {
  if (events_.empty() && !ended_) fill(false);
  return next();
}

InputEvent HostKeyFeed::wait() {
  if (events_.empty() && !ended_) fill(true);
  // Events queued before the end are still handed out first; after that each call returns the end
  // event.
  if (auto event = next()) return *event;
  return InputEvent::end();
}

}  // namespace qv
