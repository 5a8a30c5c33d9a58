#pragma once

#include <optional>

#include "platform/device/key_feed.h"
#include "platform/device/output_sink.h"
#include "platform/terminal/display_memory.h"
#include "platform/terminal/virtual_terminal.h"

namespace qv {

// Passes the program's output on unchanged and keeps the screen it draws, as it stood the last
// time the program waited for a key: the screen a person last looked at, for a screenshot at the
// end. What the program draws on its way out (the clear screen of a normal end) is not kept.
class ScreenRecorder final : public OutputSink {
 public:
  ScreenRecorder(OutputSink& inner, DisplayMemory& display)
      : inner_(inner), terminal_(&display), last_(&display), display_(display) {}

  void put_byte(std::uint8_t byte) override {
    terminal_.feed(byte);
    inner_.put_byte(byte);
  }
  void put_bytes(std::span<const std::uint8_t> bytes) override {
    terminal_.feed(bytes);
    inner_.put_bytes(bytes);
  }
  void flush() override { inner_.flush(); }

  // The program waits for a key now: what it drew so far is the screen in front of the user.
  void keep_screen() {
    last_ = terminal_;
    last_display_ = display_;
  }

  const VirtualTerminal& last_screen() const { return last_; }
  const DisplayMemory& last_display() const { return last_display_; }

 private:
  OutputSink& inner_;
  VirtualTerminal terminal_;
  VirtualTerminal last_;
  DisplayMemory& display_;
  DisplayMemory last_display_;
};

// The keys of a console whose screens are recorded: each wait for a key keeps the screen first.
class RecordingKeyFeed final : public KeyFeed {
 public:
  RecordingKeyFeed(KeyFeed& inner, ScreenRecorder& recorder) : inner_(inner), recorder_(recorder) {}
  std::optional<InputEvent> poll() override { return inner_.poll(); }
  InputEvent wait() override {
    recorder_.keep_screen();
    return inner_.wait();
  }

 private:
  KeyFeed& inner_;
  ScreenRecorder& recorder_;
};

}  // namespace qv
