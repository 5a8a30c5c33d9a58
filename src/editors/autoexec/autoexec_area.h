#pragma once

#include <cstdint>
#include <string_view>

// The internal autoexec: variable area 14 holds a fixed prefix, then the bytes of a macro file
// exactly as the file held them. The macro is there when the area is longer than the prefix.
namespace qv::autoexec {

// The word processor's own; this editor never reads or changes it.
inline constexpr std::uint16_t prefix_length = 52;

// Nonzero: the word processor does not look for an external autoexec file.
inline constexpr std::uint16_t inhibit_external_offset = 0xCDB;

inline constexpr std::string_view default_file_name = "AUTOEXECMAC";

}  // namespace qv::autoexec
