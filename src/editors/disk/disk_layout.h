#pragma once

#include <cstddef>
#include <cstdint>

// Where the word processor finds its files, as EDAT holds it.
namespace qv::disk {

// One byte per drive letter, A first; nonzero is valid. The editor flips bit 0 only.
inline constexpr std::uint16_t valid_drives_offset = 0x140C;
inline constexpr std::size_t drive_count = 26;

// A file-control-block name: the drive byte, which the editor leaves alone, then 8 name and
// 3 extension characters, blank-padded. All eleven blank is no default name.
inline constexpr std::uint16_t default_file_name_offset = 0x142B;
inline constexpr std::uint16_t default_file_name_chars = default_file_name_offset + 1;
inline constexpr std::size_t file_name_length = 11;
inline constexpr std::uint8_t file_name_capacity = 30;  // characters typed at most

// A path field: the characters, a 0 byte, an LF. The next field starts 69 bytes on, so the
// 66 bytes a path needs at most always fit.
inline constexpr std::uint16_t help_path_offset = 0x2F6;
inline constexpr std::uint16_t macro_path_offset = 0x33B;
inline constexpr std::uint8_t path_capacity = 64;
inline constexpr std::size_t path_field_length = path_capacity + 2;

}  // namespace qv::disk
