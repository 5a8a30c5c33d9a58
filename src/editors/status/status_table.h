#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The status command table (variable area 13): records of 132 bytes (a number, a 100-byte
// overlay, ten 3-byte entries and room for the 0 behind a tenth) closed by a 0xFF number. The
// table may come from a file, so every walk stops at the area's end, at the first record that is
// not whole there, and at ten entries.
namespace qv::status {

inline constexpr std::uint16_t record_length = 132;
inline constexpr std::uint16_t overlay_offset = 1;
inline constexpr std::uint16_t overlay_length = 100;
inline constexpr std::uint16_t entries_offset = 101;
inline constexpr std::uint16_t entry_length = 3;
inline constexpr std::uint16_t max_entries = 10;
inline constexpr std::uint8_t closing_number = 0xFF;
inline constexpr std::uint8_t line_feed = 0x0A;
// A record without its number byte: what the file of one status command holds.
inline constexpr std::uint16_t body_length = record_length - 1;
// Characters a created overlay starts with, blanks before its LF.
inline constexpr std::uint16_t created_blanks = 80;
// What the editor takes: status commands 0 to 100, entries at positions 1 to 95 with variables
// 0 to 255, overlays typed up to 99 characters and their LF.
inline constexpr std::uint8_t highest_number = 100;
inline constexpr std::uint8_t lowest_position = 1;
inline constexpr std::uint8_t highest_position = 95;
inline constexpr std::uint16_t highest_variable = 255;
inline constexpr std::size_t longest_typed_overlay = 99;

using Overlay = std::array<std::uint8_t, overlay_length>;

struct StatusEntry {
  std::uint8_t type = 0;
  std::uint8_t position = 0;
  std::uint8_t variable = 0;
};

struct StatusType {
  std::string_view name;    // 15 characters
  std::string_view marker;  // stands for the value's field when an overlay is shown
};
// For codes 1 to 9; nothing for any other.
std::optional<StatusType> status_type(std::uint8_t code);
inline constexpr std::uint8_t type_count = 9;
inline constexpr std::string_view blank_type_name = "               ";

// The offset of the first record with that number, if any.
std::optional<std::uint16_t> find_record(std::span<const std::uint8_t> area, std::uint8_t number);
// Where a new record goes: at the closing number, or where the sound part of a damaged table
// ends.
std::uint16_t table_end(std::span<const std::uint8_t> area);

// The entries of one record (132 bytes), up to the first of type 0 and at most ten.
std::uint16_t entry_count(std::span<const std::uint8_t> record);
StatusEntry entry_at(std::span<const std::uint8_t> record, std::uint16_t k);
void set_entry(std::span<std::uint8_t> record, std::uint16_t k, const StatusEntry& entry);
// Entry k goes; those behind it move down, and the list ends one place earlier.
void delete_entry(std::span<std::uint8_t> record, std::uint16_t k);

// The overlay with every entry's marker written over it, as far as it lies inside.
Overlay overlay_with_markers(std::span<const std::uint8_t> record);

// A record as this editor creates it: 80 blanks and an LF, no entries.
std::array<std::uint8_t, record_length> created_record(std::uint8_t number);

}  // namespace qv::status
