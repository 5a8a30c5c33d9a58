#pragma once

#include <cstdint>
#include <deque>

#include "platform/device/key_feed.h"
#include "platform/os/ending_signal_watch.h"

namespace qv {

// Keys as bytes from a file descriptor, one byte per key with the program's own codes: the raw
// H19 console. The byte 0x03 and SIGINT are the break; the end of the stream ends the input.
class StdinFeed final : public KeyFeed {
 public:
  explicit StdinFeed(int fd);
  // A wait is woken by the watch's signals too, which it hands to the watch.
  void watch(const EndingSignalWatch& ending) { ending_ = &ending; }
  std::optional<InputEvent> poll() override;
  InputEvent wait() override;

 private:
  // Reads what is there; with block, waits until something is.
  void fill(bool block);
  std::optional<InputEvent> next();

  int fd_;
  int break_fd_;
  const EndingSignalWatch* ending_ = nullptr;
  bool ended_ = false;
  std::deque<std::uint8_t> bytes_;
  int breaks_ = 0;
};

}  // namespace qv
