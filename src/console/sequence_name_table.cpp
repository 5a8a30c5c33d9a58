/*
 * Builds, at compile time, a table of four-character names for the 256 byte values and hands out a
 * read-only view of it. build_table names each code by a general rule first and then overwrites
 * the exceptions.
 */
#include "console/sequence_name_table.h"

#include <array>
#include <string_view>

namespace qv {

namespace {

constexpr std::size_t table_size = 1 + 256 * sequence_name_width;

constexpr void put(std::array<std::uint8_t, table_size>& table, unsigned code,
                   std::string_view name) {
  // The entry of a code lies behind the width byte, so 0x41 starts at 1 + 65 * 4 = 261. Shorter
  // names are filled up with blanks.
  const std::size_t start = 1 + code * sequence_name_width;
  for (std::size_t i = 0; i < sequence_name_width; ++i) {
    table[start + i] = i < name.size() ? static_cast<std::uint8_t>(name[i]) : std::uint8_t{' '};
  }
}

constexpr std::array<std::uint8_t, table_size> build_table() {
  constexpr char hex_digits[] = "0123456789ABCDEF";
  std::array<std::uint8_t, table_size> table{};
  table[0] = sequence_name_width;
  for (unsigned code = 0; code <= 0xFF; ++code) {
    if (code >= 0x21 && code <= 0x7E) {
      const char name[] = {static_cast<char>(code)};
      put(table, code, std::string_view(name, 1));
    } else {
      const char name[] = {hex_digits[code >> 4], hex_digits[code & 0x0F]};
      put(table, code, std::string_view(name, 2));
    }
  }
  // The exceptions must follow the loop, which has already named 0x1B "1B" and would otherwise
  // replace them.
  put(table, 0x1B, "ESC");
  put(table, 0x7F, "DEL");
  // As in the word processor's own table: "$" cannot stand in a text, the apostrophe is blank and
  // "]" shows as "}".
  const char dollar[] = {static_cast<char>(0xA4)};
  put(table, 0x24, std::string_view(dollar, 1));
  put(table, 0x27, "");
  put(table, 0x5D, "}");
  return table;
}

constexpr std::array<std::uint8_t, table_size> table_bytes = build_table();

}  // namespace

std::span<const std::uint8_t> sequence_name_table() {
  return table_bytes;
}

}  // namespace qv
