#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/device/output_sink.h"

namespace qv::test {

// Keeps every byte written to it, for a test to read back what a terminal was sent.
class StringSink final : public OutputSink {
 public:
  void put_byte(std::uint8_t byte) override { bytes += static_cast<char>(byte); }
  void put_bytes(std::span<const std::uint8_t> run) override {
    bytes.append(run.begin(), run.end());
  }
  void flush() override {}
  std::string bytes;
};

}  // namespace qv::test
