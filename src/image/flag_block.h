#pragma once

#include <cstdint>

// The FlagBlock: the word processor's on/off options, one byte each, 0 off and anything else on.
// Other editors name a flag by its index here.
namespace qv::flags {

inline constexpr std::uint16_t block_offset = 0x3D;  // in EDAT
inline constexpr std::uint16_t block_length = 60;
// The pages show all but the last byte; that one only travels with the block's save file.
inline constexpr std::uint16_t shown_flags = 59;

constexpr std::uint16_t flag_offset(std::uint16_t index) {
  return static_cast<std::uint16_t>(block_offset + index);
}

// "Hardware Underline On Printer" (page 4, F7): choosing a printer type sets it as well.
inline constexpr std::uint16_t hardware_underline_index = 42;
inline constexpr std::uint16_t hardware_underline_offset = flag_offset(hardware_underline_index);
static_assert(hardware_underline_offset == 0x67);

}  // namespace qv::flags
