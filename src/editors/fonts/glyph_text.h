#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Glyphs in the configuration as text: a pixel row drawn as '#' lit and '.' unlit, the records
// of a list one row a line behind their code ("0D ..#....."), and the end of a list.
namespace qv::fonts {

inline constexpr std::size_t row_columns = 8;
inline constexpr std::string_view none_text = "none";

// Bit 7 is the leftmost pixel; a row of four columns is bits 7 to 4.
std::string art_row(std::uint8_t row, std::size_t columns);
std::optional<std::uint8_t> read_art_row(std::string_view art, std::size_t columns);

// A glyph of the fixed tables, its rows one a line, and the rows read back from such lines.
std::vector<std::string> glyph_lines(std::span<const std::uint8_t> rows, std::size_t columns);
// "9 rows of 8 pixels, '#' or '.'": what a glyph of that size is to be given as.
std::string glyph_form(std::size_t rows, std::size_t columns);
// The rows of the lines, or what was expected on the first line that is no row.
std::variant<std::vector<std::uint8_t>, std::string> read_glyph(
    std::span<const std::string_view> lines, std::size_t columns);

// Words and bytes in hexadecimal behind them: "leading byte 01".
std::string hex_line(std::string_view words, std::span<const std::uint8_t> bytes);

// The rows of the records at those offsets of an area, each behind its record's code.
void add_records(std::vector<std::string>& lines, std::span<const std::uint8_t> area,
                 std::span<const std::size_t> records, std::size_t rows);

// Records of a code and `rows` glyph rows from such lines, in order; value line first_line + 1
// is the first of them. A code 0 is refused where it ends the list. Else what was expected.
std::variant<std::vector<std::uint8_t>, std::string> read_records(
    std::span<const std::string_view> lines, std::size_t first_line, std::size_t rows,
    bool code_zero_ends);

// The last line of a list, for what follows its records when that is more than the end mark:
// "end of the list: 00 41", or "end of the list: missing" when the area ends without it.
inline constexpr std::string_view list_end_words = "end of the list:";
void add_list_end(std::vector<std::string>& lines, std::span<const std::uint8_t> end,
                  std::uint8_t mark);
// The bytes such a line gives; nothing when it gives none.
std::optional<std::vector<std::uint8_t>> read_list_end(std::string_view line);

}  // namespace qv::fonts
