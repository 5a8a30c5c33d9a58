/*
 * Builds one flat byte array at compile time that gives each of the 256 key codes a blank-padded
 * name cell, with the cell width in front. build_table works in layers: names for whole ranges go
 * in first and special names overwrite them, so the order of its steps decides what a code is
 * called. The two public functions hand out views into that static array, which stay valid for the
 * whole run.
 */
#include "console/key_name_table.h"

#include <array>

namespace qv {

namespace {

constexpr std::size_t entry_count = 256;
// The width byte plus 256 cells of 8 characters: 2049 bytes.
constexpr std::size_t table_size = 1 + entry_count * key_name_width;

struct NamedKey {
  std::uint8_t code;
  std::string_view name;
};

// The special keys of the keyboard; every other code from 0x80 up is shown as "XX Hex".
constexpr std::array<NamedKey, 24> named_high_keys{{
    {0x8D, "ENTER"},   {0x95, "HELP"},    {0xA3, "ICHR"},    {0xA4, "INSLINE"}, {0xA5, "Up"},
    {0xA6, "Down"},    {0xA7, "Right"},   {0xA8, "Left"},    {0xA9, "HOME"},    {0xAA, "BREAK"},
    {0xAD, "Key -"},   {0xAE, "Key ."},   {0xCD, "S-ENTER"}, {0xD5, "S-HELP"},  {0xE3, "DCHR"},
    {0xE4, "DELLINE"}, {0xE5, "S-Up"},    {0xE6, "S-Down"},  {0xE7, "S-Right"}, {0xE8, "S-Left"},
    {0xE9, "S-HOME"},  {0xEA, "S-BREAK"}, {0xED, "S-Key -"}, {0xEE, "S-Key ."},
}};

constexpr char hex_digits[] = "0123456789ABCDEF";

// Rewrites all 8 positions of the cell, so a short name leaves nothing of a longer one before it;
// a name over 8 characters would be cut. Code 0x41 starts at 1 + 65 * 8 = 521.
constexpr void put(std::array<std::uint8_t, table_size>& table, std::uint8_t code,
                   std::string_view name) {
  const std::size_t start = 1 + std::size_t{code} * key_name_width;
  for (std::size_t i = 0; i < key_name_width; ++i) {
    table[start + i] = i < name.size() ? static_cast<std::uint8_t>(name[i]) : std::uint8_t{' '};
  }
}

constexpr std::array<std::uint8_t, table_size> build_table() {
  std::array<std::uint8_t, table_size> table{};
  table[0] = key_name_width;

  put(table, 0x00, "Null");
  for (unsigned code = 0x01; code <= 0x1A; ++code) {
    const char name[] = {'C', 'T', 'R', 'L', '-', static_cast<char>('A' + code - 1)};
    put(table, static_cast<std::uint8_t>(code), std::string_view(name, sizeof name));
  }
  // Replaces the CTRL-H, CTRL-I, CTRL-J and CTRL-M (set further down) that the loop above has
  // written, so these lines must follow it.
  put(table, 0x08, "BS");
  put(table, 0x09, "TAB");
  put(table, 0x0A, "LF");
  put(table, 0x0D, "CR");
  put(table, 0x1B, "ESC");
  put(table, 0x20, "Blank");
  for (unsigned code = 0x21; code <= 0x7E; ++code) {
    const char name[] = {static_cast<char>(code)};
    put(table, static_cast<std::uint8_t>(code), std::string_view(name, 1));
  }
  // Texts end at "$", so the dollar sign is shown with its top bit set; the apostrophe is left
  // blank as the word processor's own tables have it.
  const char dollar[] = {static_cast<char>(0xA4)};
  // This and the next line must come after the printable loop, which has named both codes by their
  // own characters.
  put(table, 0x24, std::string_view(dollar, 1));
  put(table, 0x27, "");
  put(table, 0x7F, "DELETE");

  const auto hex_name = [&table](unsigned code) {
    const char name[] = {hex_digits[code >> 4], hex_digits[code & 0x0F], ' ', 'H', 'e', 'x'};
    put(table, static_cast<std::uint8_t>(code), std::string_view(name, sizeof name));
  };
  for (unsigned code = 0x1C; code <= 0x1F; ++code) hex_name(code);
  // Fills the whole upper half as a fallback. The steps below overwrite part of it: 0x96 is "96
  // Hex" here and becomes "F0".
  for (unsigned code = 0x80; code <= 0xFF; ++code) hex_name(code);

  for (unsigned n = 0; n <= 12; ++n) {
    const char number[] = {n < 10 ? static_cast<char>('0' + n) : '1',
                           static_cast<char>('0' + n % 10)};
    // For n = 10 both characters count, giving "F10" at 0xA0 and "S-F10" at 0xE0. Below 10 the
    // second character is filled but left out.
    const std::string_view digits(number, n < 10 ? 1 : 2);
    char plain[3] = {'F'};
    char shifted[5] = {'S', '-', 'F'};
    digits.copy(plain + 1, digits.size());
    digits.copy(shifted + 3, digits.size());
    put(table, static_cast<std::uint8_t>(0x96 + n), std::string_view(plain, 1 + digits.size()));
    put(table, static_cast<std::uint8_t>(0xD6 + n), std::string_view(shifted, 3 + digits.size()));
  }
  for (unsigned n = 0; n <= 9; ++n) {
    const char digit = static_cast<char>('0' + n);
    const char plain[] = {'K', 'e', 'y', ' ', digit};
    const char shifted[] = {'S', '-', 'K', 'e', 'y', ' ', digit};
    put(table, static_cast<std::uint8_t>(0xB0 + n), std::string_view(plain, sizeof plain));
    put(table, static_cast<std::uint8_t>(0xF0 + n), std::string_view(shifted, sizeof shifted));
  }
  for (const NamedKey& key : named_high_keys) put(table, key.code, key.name);
  return table;
}

// Being constexpr, the build runs in the compiler, where a write outside the table is an error.
constexpr std::array<std::uint8_t, table_size> table_bytes = build_table();

}  // namespace

std::span<const std::uint8_t> key_name_table() {
  return table_bytes;
}

// The view has no terminating NUL, so its length must be used. A code is one byte, so its cell is
// within the table.
std::string_view key_name(std::uint8_t code) {
  const std::size_t start = 1 + std::size_t{code} * key_name_width;
  return {reinterpret_cast<const char*>(table_bytes.data() + start), key_name_width};
}

}  // namespace qv
