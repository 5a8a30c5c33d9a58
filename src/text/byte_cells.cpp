#include "text/byte_cells.h"

#include <array>

#include "console/sequence_name_table.h"
#include "text/blanks.h"
#include "text/name_matching.h"
#include "text/number_text.h"

namespace qv {

namespace {

// The name the sequence screens show for a byte, without its padding blanks.
std::string_view screen_name(std::uint8_t byte) {
  const auto table = sequence_name_table();
  const auto* entry = reinterpret_cast<const char*>(table.data()) + 1 + byte * sequence_name_width;
  return trim_trailing_blanks(std::string_view(entry, sequence_name_width));
}

bool printable(char c) {
  return c > ' ' && c < 0x7F;
}

// A screen name is used as the cell where it is plain text and no other byte shows the same.
std::array<std::string, 256> build_cells() {
  std::array<std::string, 256> cells;
  for (unsigned b = 0; b < 256; ++b) {
    const std::string_view name = screen_name(static_cast<std::uint8_t>(b));
    bool plain = !name.empty();
    for (const char c : name) plain = plain && printable(c);
    for (unsigned other = 0; plain && other < 256; ++other) {
      plain = other == b || screen_name(static_cast<std::uint8_t>(other)) != name;
    }
    if (plain) {
      cells[b] = std::string(name);
    } else if (printable(static_cast<char>(b))) {
      cells[b] = std::string(1, static_cast<char>(b));
    } else {
      cells[b] = hex_byte(static_cast<std::uint8_t>(b));
    }
  }
  return cells;
}

const std::array<std::string, 256>& cells() {
  static const std::array<std::string, 256> table = build_cells();
  return table;
}

// The bytes of the words of a text, each read by read_one; nothing when one is not a byte.
std::optional<std::vector<std::uint8_t>> read_words(
    std::string_view text, std::optional<std::uint8_t> (*read_one)(std::string_view)) {
  std::vector<std::uint8_t> bytes;
  for (const std::string_view word : blank_separated(text)) {
    const auto byte = read_one(word);
    if (!byte) return std::nullopt;
    bytes.push_back(*byte);
  }
  return bytes;
}

}  // namespace

std::string byte_cell(std::uint8_t byte) {
  return cells()[byte];
}

std::string byte_cells(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t b : bytes) {
    if (!text.empty()) text += ' ';
    text += cells()[b];
  }
  return text;
}

std::string hex_bytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t b : bytes) {
    if (!text.empty()) text += ' ';
    text += hex_byte(b);
  }
  return text;
}

std::optional<std::uint8_t> read_byte_cell(std::string_view cell) {
  if (cell.size() == 1 && printable(cell[0])) return static_cast<std::uint8_t>(cell[0]);
  if (const auto hex = read_hex_byte(cell)) return hex;
  // The names (ESC, DEL) in either case, as key scripts take them.
  for (unsigned b = 0; b < 256; ++b) {
    if (same_letters(cells()[b], cell)) return static_cast<std::uint8_t>(b);
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> read_byte_cells(std::string_view text) {
  return read_words(text, read_byte_cell);
}

std::optional<std::vector<std::uint8_t>> read_hex_bytes(std::string_view text) {
  return read_words(text, read_hex_byte);
}

}  // namespace qv
