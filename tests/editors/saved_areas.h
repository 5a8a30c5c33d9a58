#pragma once

#include <cstdint>
#include <vector>

#include "shell/image/edat_map.h"
#include "support/scenario.h"

// The area table and the variable region of the EDAT inside a QV.EXE file, for tests that
// check what F12 saved: one area's new bytes, and every area behind it moved.
namespace qv::test {

using Bytes = std::vector<std::uint8_t>;

inline std::uint16_t file_word(const Bytes& file, std::size_t at) {
  return static_cast<std::uint16_t>(file.at(at) | file.at(at + 1) << 8);
}

struct SavedRegion {
  std::vector<std::uint16_t> starts;  // as EDAT offsets
  std::vector<std::uint16_t> lengths;
  Bytes bytes;  // the whole variable region

  Bytes area(std::size_t i) const {
    const std::size_t from = starts[i] - edat::region;
    return {bytes.begin() + static_cast<long>(from),
            bytes.begin() + static_cast<long>(from + lengths[i])};
  }
  bool operator==(const SavedRegion&) const = default;
};

inline SavedRegion region_in(const Scenario& s, const Bytes& file) {
  const auto at = [&](std::uint16_t offset) { return edat_file_index(s.options(), offset); };
  SavedRegion r;
  for (std::size_t i = 0; i < edat::areas; ++i) {
    const auto offset = static_cast<std::uint16_t>(2 * i);
    r.starts.push_back(static_cast<std::uint16_t>(file_word(file, at(edat::area_start + offset)) -
                                                  s.options().self_addr));
    r.lengths.push_back(file_word(file, at(edat::area_length + offset)));
  }
  const std::size_t from = at(edat::region);
  r.bytes.assign(file.begin() + static_cast<long>(from),
                 file.begin() + static_cast<long>(from + file_word(file, at(edat::region_length))));
  return r;
}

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
