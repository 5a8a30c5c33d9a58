#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/device/key_feed.h"
#include "platform/os/ending_signal_watch.h"
#include "platform/terminal/key_decoder.h"

namespace qv {

// Keys from a host terminal's keyboard: its bytes go through a decoder that knows the
// terminal's key sequences, and a lone ESC is told from a sequence by a short wait. Replies to
// the backend's own queries never become keys: they go to on_reply. A window-size change wakes
// a waiting read and goes to on_resize, so the screen can be repainted while the program waits.
// The key-map key goes to on_key_map, and so does the key that takes the map away again.
class HostKeyFeed final : public KeyFeed {
 public:
  HostKeyFeed(int fd, KeyMap map);

  std::function<void(const std::string& reply)> on_reply;
  std::function<void()> on_resize;
  // The key map is to be shown (true) over the screen, or taken away (false) by the next key,
  // which does nothing else. Without this the map key is no key at all.
  std::function<void(bool shown)> on_key_map;
  // Something was typed (a key, a break, a host key), before it is handled.
  std::function<void()> on_typed;
  // The screenshot key was pressed; without this it is no key at all.
  std::function<void()> on_screenshot;

  // A wait is woken by the watch's signals too, which it hands to the watch.
  void watch(const EndingSignalWatch& ending) { ending_ = &ending; }

  std::optional<InputEvent> poll() override;
  InputEvent wait() override;

 private:
  // Reads what is there; with block, waits for a byte, a break, a resize or the ESC timeout.
  void fill(bool block);
  void drain_decoder();
  std::optional<InputEvent> next();

  int fd_;
  int break_fd_;
  int resize_fd_;
  const EndingSignalWatch* ending_ = nullptr;
  KeyDecoder decoder_;
  bool ended_ = false;
  bool key_map_shown_ = false;
  std::deque<InputEvent> events_;
};

}  // namespace qv
