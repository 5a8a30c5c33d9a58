#pragma once

#include <cstdint>
#include <span>

namespace qv::test {

// Whether the program would load these bytes as QV.EXE and go on to its main menu: found,
// read, the right version and an area table that describes the region.
bool loads_again(std::span<const std::uint8_t> exe);

}  // namespace qv::test
