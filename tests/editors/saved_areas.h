#pragma once

#include <cstdint>
#include <vector>

#include "image/edat_map.h"
#include "support/saved_region.h"
#include "support/scenario.h"

// What F12 should have saved after an editor changed one variable area: that area's new bytes,
// and every area behind it moved by the difference.
namespace qv::test {

using Bytes = std::vector<std::uint8_t>;

inline SavedRegion saved_region(const Scenario& s) {
  return region_in(s, s.read_file("QV.EXE"));
}

// The region of the generated file with one area's bytes replaced and the areas behind moved.
inline SavedRegion with_area(const Scenario& s, std::size_t area, const Bytes& bytes) {
  SavedRegion r = region_in(s, s.original());
  const std::size_t from = r.starts[area] - edat::region;
  r.bytes.erase(r.bytes.begin() + static_cast<long>(from),
                r.bytes.begin() + static_cast<long>(from + r.lengths[area]));
  r.bytes.insert(r.bytes.begin() + static_cast<long>(from), bytes.begin(), bytes.end());
  const auto delta = static_cast<std::uint16_t>(bytes.size() - r.lengths[area]);
  r.lengths[area] = static_cast<std::uint16_t>(bytes.size());
  for (std::size_t i = area + 1; i < edat::areas; ++i) {
    r.starts[i] = static_cast<std::uint16_t>(r.starts[i] + delta);
  }
  return r;
}

}  // namespace qv::test
