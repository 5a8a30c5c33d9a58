#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "console/console.h"
#include "console/work_string.h"

namespace qv {

// A ByteNameTable is one width byte w, then 256 entries of w characters: entry k is what the
// byte value k is shown as. Strings are drawn as rows of such fixed-width names.

// Draws string from (row, column) on, 80 div w names to a line, with the cursor marker before
// the byte at marker_position (or behind the last byte). Copies the first 100 bytes of string
// into the work bytes: editors show a value this way and then edit the copy.
void show_byte_string(Console& console, WorkString& work, int row, int column,
                      std::span<const std::uint8_t> string,
                      std::span<const std::uint8_t> name_table);

// Writes the name of one byte, a cell of the table's width.
void put_byte_name(Console& console, std::span<const std::uint8_t> name_table, std::uint8_t byte);

enum class EditResult : std::uint8_t { ok, cancelled };

// Edits the work string in place: help text at row, the string from row + 8. Starts with the
// cursor at 0 and work_length as the caller set it. On cancelled the work string holds the
// partial edit and the caller drops it.
EditResult edit_byte_string(Console& console, WorkString& work, int row,
                            std::span<const std::uint8_t> name_table);

enum class StringKeyKind : std::uint8_t { data, edited, end, cancel };

struct StringKey {
  StringKeyKind kind = StringKeyKind::cancel;
  std::uint8_t byte = 0;  // for data
};

// One key of the string editor: an editing key applied to the work string, a byte to store, the
// end of the string (RETURN), or a cancel (ctrl_c_pending is then left set for the caller).
StringKey read_string_key(Console& console, WorkString& work);

// One byte value: any key's own code, or ESC and two hexadecimal digits. Nothing on Ctrl-C.
std::optional<std::uint8_t> read_special_or_hex(Console& console);

std::optional<std::uint8_t> hex_digit_value(std::uint8_t code);

struct CountedPlace {
  std::size_t offset = 0;  // of the string's first byte, behind its length byte
  std::uint8_t length = 0;
};

// The k-th (from 0) of a run of counted strings; nothing when the list ends before that string
// and its bytes do.
std::optional<CountedPlace> nth_counted_string(std::span<const std::uint8_t> list, std::size_t k);

}  // namespace qv
