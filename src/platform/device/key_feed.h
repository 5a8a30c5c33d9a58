#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "platform/device/console_device.h"

namespace qv {

// Where keys come from: the host keyboard, a script, a test.
class KeyFeed {
 public:
  virtual ~KeyFeed() = default;
  virtual std::optional<InputEvent> poll() = 0;  // already typed, without waiting
  virtual InputEvent wait() = 0;                 // blocks
};

// Keys typed one at a time, each only when the program waits for one, so none is ever type-ahead;
// after the last comes the end of input.
class QueuedFeed final : public KeyFeed {
 public:
  explicit QueuedFeed(std::vector<InputEvent> events) : events_(events.begin(), events.end()) {}
  std::optional<InputEvent> poll() override { return std::nullopt; }
  InputEvent wait() override {
    if (events_.empty()) return InputEvent::end();
    const InputEvent event = events_.front();
    events_.pop_front();
    return event;
  }

 private:
  std::deque<InputEvent> events_;
};

}  // namespace qv
