#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/terminal/ram_font.h"

// Where the screen fonts lie in EDAT, and the sizes of their records.
namespace qv::fonts {

inline constexpr std::uint16_t attribute_table_offset = 0x0A80;
inline constexpr std::size_t attribute_entries = 256;
inline constexpr std::uint16_t small_font_offset = 0x12B0;
inline constexpr std::size_t small_font_length = 80;
inline constexpr std::size_t small_glyph_rows = 5;
inline constexpr std::size_t hex_digits = 16;
inline constexpr std::uint16_t special_font_offset = 0x1493;
inline constexpr std::size_t special_font_count = 15;
inline constexpr std::size_t special_font_length = 135;

inline constexpr std::size_t glyph_rows = 9;
inline constexpr std::size_t large_glyph_rows = 18;
// A code and its glyph.
inline constexpr std::size_t replacement_record_length = 1 + glyph_rows;       // 10
inline constexpr std::size_t large_font_record_length = 1 + large_glyph_rows;  // 19
// A buffer's number and record count in front of its records.
inline constexpr std::size_t buffer_header_length = 2;
// The count is one byte.
inline constexpr std::size_t max_buffer_records = 255;
inline constexpr std::uint8_t buffer_list_end = 0xFF;
inline constexpr std::uint8_t highest_buffer = 16;
inline constexpr std::uint8_t highest_font = 16;

inline constexpr std::size_t code_count = 256;
using WorkingFontTable = std::array<Glyph, code_count>;
// One mark per code: the codes a replacement defines, and the attribute editor's selection.
using CharMarks = std::array<std::uint8_t, code_count>;
// The pixel editor's buffer, big enough for a large glyph.
using EditBuffer = std::array<std::uint8_t, large_glyph_rows>;

}  // namespace qv::fonts
