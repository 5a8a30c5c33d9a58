#pragma once

#include <array>
#include <cstdint>

#include "image/edat_map.h"

namespace qv::test {

// The variable areas' lengths as delivered with version 2.03, and the region they fill with the
// end byte behind each but the last: what the demonstration executable must hold, written down
// here apart from the generator and from the program.
inline constexpr std::array<std::uint16_t, edat::areas> delivered_area_length = {
    2573, 154, 193, 34, 19, 142, 1, 30, 1, 29, 1, 1, 1, 661, 52, 2};
inline constexpr std::uint16_t delivered_region_length = 3909;

}  // namespace qv::test
