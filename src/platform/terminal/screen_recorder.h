#pragma once

#include "platform/device/output_sink.h"
#include "platform/terminal/display_memory.h"
#include "platform/terminal/virtual_terminal.h"

namespace qv {

// Passes the program's output on unchanged and keeps the screen it draws, as it stood each time
// the program waited for a key: the screen a person last looked at, for a screenshot at the end.
class ScreenRecorder final : public OutputSink {
 public:
  ScreenRecorder(OutputSink& inner, DisplayMemory& display)
      : inner_(inner), terminal_(&display), last_(&display), display_(display) {}

  void put_byte(std::uint8_t byte) override {
    terminal_.feed(byte);
    inner_.put_byte(byte);
  }
  void flush() override {
    last_ = terminal_;
    last_display_ = display_;
    inner_.flush();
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

}  // namespace qv
