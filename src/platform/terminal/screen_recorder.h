#pragma once

#include <optional>

#include "platform/device/key_feed.h"
#include "platform/device/output_sink.h"
#include "platform/os/ending_signal_watch.h"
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

  // The screen as drawn so far, for a picture taken while the program runs.
  const VirtualTerminal& screen() const { return terminal_; }
  const DisplayMemory& display() const { return display_; }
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
// Once the input has ended, every prompt still open unwinds through a wait of its own down to the
// main menu; the screen kept is the one the input ended on, not the ones passed on the way out.
class RecordingKeyFeed final : public KeyFeed {
 public:
  RecordingKeyFeed(KeyFeed& inner, ScreenRecorder& recorder) : inner_(inner), recorder_(recorder) {}
  // A signal that came while the program was busy (a key script never blocks) is taken at the
  // next look at the keys; a blocked read is woken by the inner feed's own watch.
  void watch(const EndingSignalWatch& ending) { ending_ = &ending; }
  std::optional<InputEvent> poll() override {
    if (ending_) ending_->check();
    return inner_.poll();
  }
  InputEvent wait() override {
    if (!ended_) recorder_.keep_screen();
    if (ending_) ending_->check();
    const InputEvent event = inner_.wait();
    if (event.kind == InputKind::End) ended_ = true;
    return event;
  }

 private:
  KeyFeed& inner_;
  ScreenRecorder& recorder_;
  const EndingSignalWatch* ending_ = nullptr;
  bool ended_ = false;
};

}  // namespace qv
