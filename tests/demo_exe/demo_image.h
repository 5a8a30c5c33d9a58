#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "demo_exe/demo_exe.h"
#include "image/edat_map.h"
#include "support/little_endian.h"

namespace qv::test {

// A generated file read the way the configuration program reads it: EDAT fields by their
// offset, areas through the TargetAddrs of the area table. Reads outside the tail give 0 and
// empty areas, so a broken layout fails an expectation rather than the test binary.
class DemoImage {
 public:
  explicit DemoImage(const demo::Options& options = {})
      : options_(options), file_(demo::make_demo_exe(options)) {}

  const std::vector<std::uint8_t>& file() const { return file_; }
  const demo::Options& options() const { return options_; }

  std::span<const std::uint8_t> tail() const {
    if (file_.size() < demo::tail_length) return {};
    return std::span(file_).subspan(file_.size() - demo::tail_length);
  }

  std::size_t edat_index() const { return options_.edat_index; }
  std::uint8_t tail_byte(std::size_t index) const {
    return index < tail().size() ? tail()[index] : 0;
  }

  std::uint8_t byte(std::size_t offset) const { return tail_byte(edat_index() + offset); }
  std::uint16_t word(std::size_t offset) const {
    return static_cast<std::uint16_t>(byte(offset) | byte(offset + 1) << 8);
  }
  std::vector<std::uint8_t> bytes(std::size_t offset, std::size_t count) const {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(byte(offset + i));
    return out;
  }

  std::uint16_t area_start(std::size_t area) const { return word(edat::area_start + 2 * area); }
  std::uint16_t area_length(std::size_t area) const { return word(edat::area_length + 2 * area); }
  // The tail index of a TargetAddr.
  std::size_t index_of(std::uint16_t target_addr) const {
    const auto target_delta = static_cast<std::uint16_t>(word(edat::self_addr) - edat_index());
    return static_cast<std::uint16_t>(target_addr - target_delta);
  }
  std::span<const std::uint8_t> area(std::size_t area) const {
    const std::size_t index = index_of(area_start(area));
    const std::size_t length = area_length(area);
    if (index > tail().size() || length > tail().size() - index) return {};
    return tail().subspan(index, length);
  }
  std::span<const std::uint8_t> area(edat::Area which) const {
    return area(static_cast<std::size_t>(which));
  }

 private:
  demo::Options options_;
  std::vector<std::uint8_t> file_;
};

}  // namespace qv::test
