#pragma once

#include <cstdint>
#include <span>

#include "platform/device/output_sink.h"

namespace qv {

// Where a benchmark's painter writes: the bytes are counted, not kept, so that only the
// painter's own work is measured.
class CountingSink final : public OutputSink {
 public:
  void put_byte(std::uint8_t) override { ++bytes; }
  void put_bytes(std::span<const std::uint8_t> run) override { bytes += run.size(); }
  void flush() override {}
  std::uint64_t bytes = 0;
};

}  // namespace qv
