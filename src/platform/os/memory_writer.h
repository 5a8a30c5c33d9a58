#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/os/file_system.h"

namespace qv {

// Collects a file's new content whole, for a writer that takes it in one piece (a disk image's
// tool copies a file in whole).
class MemoryWriter final : public FileWriter {
 public:
  bool write(std::span<const std::uint8_t> bytes) override {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return true;
  }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace qv
