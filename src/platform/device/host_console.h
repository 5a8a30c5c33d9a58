#pragma once

#include "platform/device/console_device.h"
#include "platform/device/key_feed.h"
#include "platform/device/output_sink.h"

namespace qv {

// A console made of an output sink and a key feed; output is flushed whenever the program is
// about to wait for a key.
class HostConsole final : public ConsoleDevice {
 public:
  HostConsole(OutputSink& output, KeyFeed& keys) : output_(output), keys_(keys) {}
  void put_byte(std::uint8_t byte) override { output_.put_byte(byte); }
  void put_bytes(std::span<const std::uint8_t> bytes) override { output_.put_bytes(bytes); }
  std::optional<InputEvent> poll_input() override { return keys_.poll(); }
  InputEvent wait_input() override {
    output_.flush();
    return keys_.wait();
  }
  void flush_output() override { output_.flush(); }

 private:
  OutputSink& output_;
  KeyFeed& keys_;
};

}  // namespace qv
