#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/scenario.h"

namespace qv::test {

// The area table and the variable region of the EDAT inside a QV.EXE file, read from the file's
// bytes alone: what a save wrote, checked without the program's own reading of it.
struct SavedRegion {
  std::vector<std::uint16_t> starts;  // as EDAT offsets
  std::vector<std::uint16_t> lengths;
  std::vector<std::uint8_t> bytes;  // the whole variable region

  // The bytes of area i.
  std::vector<std::uint8_t> area(std::size_t i) const;
  bool operator==(const SavedRegion&) const = default;
};

SavedRegion region_in(const Scenario& s, const std::vector<std::uint8_t>& file);

}  // namespace qv::test
