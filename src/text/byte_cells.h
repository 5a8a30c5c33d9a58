#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Printer sequences written as text, one cell per byte as the sequence screens show them
// ("ESC", "DEL", "A", "0D"), so that a text can be read back byte for byte. Where the screens
// cannot tell bytes apart (the apostrophe shows blank, "]" shows as "}", "$" as another
// character) the cell is the character itself.
namespace qv {

// The cell of one byte.
std::string byte_cell(std::uint8_t byte);
// The cells of bytes, one blank between them.
std::string byte_cells(std::span<const std::uint8_t> bytes);
// Two upper-case hexadecimal digits a byte, one blank between them.
std::string hex_bytes(std::span<const std::uint8_t> bytes);

// One cell back to its byte: a name the screens show, a character, or two hexadecimal digits
// (in either case), which stand for any byte as ESC and two digits do in the editor.
std::optional<std::uint8_t> read_byte_cell(std::string_view cell);
// Cells separated by blanks; nothing when one of them is no cell.
std::optional<std::vector<std::uint8_t>> read_byte_cells(std::string_view text);
// Pairs of hexadecimal digits separated by blanks; nothing when one is not.
std::optional<std::vector<std::uint8_t>> read_hex_bytes(std::string_view text);

}  // namespace qv
