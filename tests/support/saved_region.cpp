/*
 * Takes the EDAT's area table and variable region out of a file's bytes. region_in reads the table
 * entry by entry and copies the region; area then cuts one area out of that copy. Bounds that do
 * not hold are reported as test failures with no bytes returned.
 */
#include "support/saved_region.h"

#include <gtest/gtest.h>

#include "image/edat_map.h"
#include "support/edat_file.h"

namespace qv::test {

std::vector<std::uint8_t> SavedRegion::area(std::size_t i) const {
  // The starts are EDAT offsets but bytes begins at edat::region. A start below that wraps to a
  // huge value, which the first test catches.
  const std::size_t from = starts.at(i) - edat::region;
  if (from > bytes.size() || lengths.at(i) > bytes.size() - from) {
    ADD_FAILURE() << "area " << i << " leaves the region";
    return {};
  }
  return {bytes.begin() + static_cast<long>(from),
          bytes.begin() + static_cast<long>(from + lengths[i])};
}

SavedRegion region_in(const Scenario& s, const std::vector<std::uint8_t>& file) {
  const auto at = [&](std::uint16_t offset) { return edat_file_index(s.options(), offset); };
  const auto word = [&](std::uint16_t offset) { return word_at(file, at(offset)); };
  SavedRegion r;
  for (std::size_t i = 0; i < edat::areas; ++i) {
    const auto offset = static_cast<std::uint16_t>(2 * i);
    // The table holds addresses, so self_addr comes off to leave an EDAT offset.
    r.starts.push_back(
        static_cast<std::uint16_t>(word(edat::area_start + offset) - s.options().self_addr));
    r.lengths.push_back(word(edat::area_length + offset));
  }
  const std::size_t from = at(edat::region);
  const std::size_t length = word(edat::region_length);
  if (from > file.size() || length > file.size() - from) {
    ADD_FAILURE() << "the region leaves the file";
    return r;
  }
  r.bytes.assign(file.begin() + static_cast<long>(from),
                 file.begin() + static_cast<long>(from + length));
  return r;
}

}  // namespace qv::test
