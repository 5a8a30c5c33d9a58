#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Where things lie in EDAT, in bytes from its first signature byte. Fields that belong to one
// editor are named in that editor's folder; these are the ones the shell itself reads.
namespace qv::edat {

inline constexpr std::array<std::uint8_t, 11> signature = {0x01, 0x03, 0x05, 0x07, 0x0C, 0x0E,
                                                           0x10, 0x12, 0x0F, 0x0D, 0x01};
inline constexpr std::uint16_t signature_length = 11;

inline constexpr std::uint16_t signature_offset = 0x000;
inline constexpr std::uint16_t signature_length_offset = 0x00B;
inline constexpr std::uint16_t self_addr = 0x00D;
inline constexpr std::uint16_t configured_flag = 0x0F6;
inline constexpr std::uint16_t version_major = 0x0F7;
inline constexpr std::uint16_t version_minor = 0x0F8;
inline constexpr std::uint16_t version_suffix = 0x0F9;

// The area table and the variable region behind it.
inline constexpr std::uint16_t area_start = 0x1890;  // 16 words
inline constexpr std::uint16_t area_count = 0x18B0;  // word
inline constexpr std::uint16_t region_length = 0x18B2;
inline constexpr std::uint16_t area_length = 0x18B4;  // 16 words
inline constexpr std::uint16_t area_unused = 0x18D4;
inline constexpr std::uint16_t region = 0x18D6;
inline constexpr std::size_t areas = 16;

// The variable areas by their use.
enum class Area : std::uint8_t {
  commands = 0,
  command_keys = 1,
  screen_keys = 2,
  esc_screen_keys = 3,
  esc_command_keys = 4,
  font_replacements = 5,
  large_fonts = 6,
  user_print_sequences = 7,
  unused_8 = 8,
  standard_print_sequences = 9,
  auxiliary_fonts = 10,
  printer_maps = 11,
  user_keys = 12,
  status_commands = 13,
  autoexec = 14,
  unused_15 = 15,
};

}  // namespace qv::edat

namespace qv {

// The system's own version; an executable with other version bytes is refused.
inline constexpr std::array<std::uint8_t, 3> program_version = {2, 3, 0};

}  // namespace qv
