/*
 * Draws byte strings as rows of fixed-width names and lets the user edit one in the work string.
 * edit_byte_string redraws, asks read_string_key for one key and stores any data byte it returns;
 * cursor moves, deletions and insertions have by then been applied to the work string. Cursor,
 * length and marker position live in the work string, which the drawing code reads as well. Ctrl-C
 * travels through the console's ctrl_c_pending flag, tested after each wait for a key and cleared
 * by the outermost function here.
 */
#include "console/byte_string.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "console/numbers.h"

namespace qv {

namespace {

constexpr std::size_t screen_columns = 80;
// While keys are waiting the string is redrawn only at every 8th length, so steady typing at
// the end of a long string does not wait for a full redraw after each key.
constexpr std::uint16_t redraw_interval = 8;
constexpr int help_lines = 8;

constexpr std::string_view help_text =
    "The following are special keys:\r\n"
    "RETURN      End The String       ESC         Enter Special Key    \r\n"
    "HOME        Point To Start       Shift-HOME  Pointer To End       \r\n"
    "Left Arrow  Pointer Left         Right Arrow Pointer Right        \r\n"
    "DELETE      Delete Previous      ICHR        Insert Null          \r\n"
    "DELLINE     Delete String        \r\n"
    "Precede any of these by an ESC to enter its code.\r\n"
    "Push ESC followed by two hex digits to enter any hex value.\r\n$";
constexpr std::string_view position_template = "\rPosition: XXXXX, Length: XXXXX\x1bK\r\n$";
constexpr std::string_view maximum_length_message = "\r\n\aMaximum String Length Reached\r\n$";
constexpr std::string_view push_a_key = "\rPush A Key: \x1bJ$";
constexpr std::string_view esc_entered = "\rESC Entered, Enter a Special Key or Hex Digit: \x1bK$";
constexpr std::string_view second_digit_template = "\rX Entered, Enter A Second Hex Digit: \x1bK$";
constexpr std::string_view bell = "\a$";
constexpr std::string_view cursor_off = "\x1bx5$";
constexpr std::string_view cursor_on = "\x1by5$";
constexpr std::string_view end_of_line = "\x1bK\r\n$";
// Back one column, the graphics character "h", back to normal characters.
constexpr std::uint8_t cursor_marker[] = {'\b', ESC, 'F', 'h', ESC, 'G'};

// An entry of a name table, or nothing for a code the table does not hold in full.
std::span<const std::uint8_t> name_of(std::span<const std::uint8_t> table, std::uint8_t code) {
  if (table.empty()) return {};
  const std::size_t width = table[0];
  // With names 4 wide, code 3 starts at 1 + 3 * 4 = 13, behind the width byte.
  const std::size_t start = 1 + code * width;
  if (start + width > table.size()) return {};
  return table.subspan(start, width);
}

// Away from the left edge, the step back and the drawn character cancel out, so the names behind
// the marker keep their columns.
void write_marker(Console& console) {
  for (const std::uint8_t b : cursor_marker) console.put_char(b);
}

void show_position(Console& console, const WorkString& work) {
  // A copy, because the numbers are written over its fields. The position is shown from 1: cursor
  // 0 appears as 1.
  std::string text(position_template);
  char* const position = field(text, 0);
  char* const length = field(text, 1);
  format_left_nul(static_cast<std::uint16_t>(work.work_cursor + 1), position);
  format_left_nul(work.work_length, length);
  console.put_text(text);
}

enum class SpecialKind : std::uint8_t { value, cancel, again };

struct Special {
  SpecialKind kind = SpecialKind::cancel;
  std::uint8_t byte = 0;
};

// After ESC: a key that is no hexadecimal digit is its own code, which is how RETURN, ESC and
// the editing keys become data; two hexadecimal digits are a byte; a digit followed by anything
// else is dropped and the caller asks again.
Special special_entry(Console& console) {
  console.put_text(esc_entered);
  const std::uint8_t first = console.wait_key();
  // After a break the returned code means nothing, so the flag is tested before the code is used.
  if (console.ctrl_c_pending != 0) return {SpecialKind::cancel, 0};
  const auto high = hex_digit_value(first);
  // G is stored as 0x47 at once, whereas A is taken as the first digit of a pair.
  if (!high) return {SpecialKind::value, first};
  std::string prompt(second_digit_template);
  *field(prompt) = static_cast<char>(upper_case(first));
  console.put_text(prompt);
  const std::uint8_t second = console.wait_key();
  if (console.ctrl_c_pending != 0) return {SpecialKind::cancel, 0};
  const auto low = hex_digit_value(second);
  if (!low) return {SpecialKind::again, 0};
  // F and then 0 give 15 * 16 + 0 = 240.
  return {SpecialKind::value, static_cast<std::uint8_t>(*high * 16 + *low)};
}

}  // namespace

void put_byte_name(Console& console, std::span<const std::uint8_t> name_table, std::uint8_t byte) {
  for (const std::uint8_t c : name_of(name_table, byte)) console.put_char(c);
}

void show_byte_string(Console& console, WorkString& work, int row, int column,
                      std::span<const std::uint8_t> string,
                      std::span<const std::uint8_t> name_table) {
  // The two lower bounds of 1 prevent a division by zero for an empty table or a zero width, and a
  // line of no names for a width above 80. A width of 4 gives 20 names a line.
  const std::size_t width = name_table.empty() ? 0 : name_table[0];
  const std::size_t per_line =
      std::max<std::size_t>(1, screen_columns / std::max<std::size_t>(1, width));
  // The string may be the work bytes themselves.
  const std::size_t copied = std::min<std::size_t>(string.size(), WorkString::capacity);
  // The bytes are copied but work_length is not set; a caller that goes on to edit must set it.
  // Bytes beyond the capacity are still drawn, from string itself.
  if (copied > 0) std::memmove(work.work_bytes().data(), string.data(), copied);

  console.put_text(cursor_off);
  console.move_cursor(row, column);
  std::size_t p = 0;
  const auto marker_at = [&work](std::size_t position) {
    return work.marker_position && *work.marker_position == position;
  };
  const auto write_items = [&](std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, ++p) {
      if (marker_at(p)) write_marker(console);
      put_byte_name(console, name_table, string[p]);
    }
  };
  // One more than the bytes: a string that fills its last line exactly gets an empty line
  // behind it, which can carry the marker.
  std::size_t remaining = string.size() + 1;
  // With 20 names a line, 20 bytes make remaining 21: one full line, then a line with no names. 19
  // bytes make it 20 and stay on one line.
  while (per_line < remaining) {
    write_items(per_line);
    console.put_text(end_of_line);
    remaining -= per_line;
  }
  write_items(remaining - 1);
  // Here p equals the string's size, so this draws the marker for a cursor behind the last byte.
  if (marker_at(p)) write_marker(console);
  console.put_text(end_of_line);
  console.put_text(cursor_on);
}

EditResult edit_byte_string(Console& console, WorkString& work, int row,
                            std::span<const std::uint8_t> name_table) {
  console.move_cursor(row, 1);
  console.put_text(help_text);
  work.work_cursor = 0;
  const int string_row = row + help_lines;
  for (;;) {
    // Set before each redraw, so that the marker follows what the last key did to the cursor.
    work.marker_position = work.work_cursor;
    if (work.work_length % redraw_interval == 0 || !console.key_waiting()) {
      show_byte_string(console, work, string_row, 1, work.value(), name_table);
      show_position(console, work);
    }
    // Reaching the capacity ends the edit as RETURN does. The string is drawn again because the
    // redraw above may have been skipped, and waiting keys are dropped so that they do not reach
    // whatever asks next.
    if (work.work_length >= WorkString::capacity) {
      show_byte_string(console, work, string_row, 1, work.value(), name_table);
      console.put_text(maximum_length_message);
      console.pause_briefly();
      console.flush_keys();
      break;
    }
    const StringKey got = read_string_key(console, work);
    if (got.kind == StringKeyKind::end || got.kind == StringKeyKind::cancel) break;
    // A byte replaces the one under the cursor and lengthens the string only at its end: with
    // length 3, typing at cursor 1 leaves 3, typing at cursor 3 makes it 4.
    if (got.kind == StringKeyKind::data && work.work_cursor < WorkString::capacity) {
      work.work_bytes()[work.work_cursor] = got.byte;
      ++work.work_cursor;
      work.work_length = std::max(work.work_length, work.work_cursor);
    }
  }
  // Later drawings of this work string then show no marker.
  work.marker_position.reset();
  // read_string_key leaves the flag set; clearing it here keeps the same break from cancelling the
  // caller's next question too.
  if (console.ctrl_c_pending != 0) {
    console.ctrl_c_pending = 0;
    return EditResult::cancelled;
  }
  return EditResult::ok;
}

StringKey read_string_key(Console& console, WorkString& work) {
  // The moves below rely on cursor <= length <= capacity.
  work.work_length = std::min(work.work_length, WorkString::capacity);
  work.work_cursor = std::min(work.work_cursor, work.work_length);
  const auto bytes = work.work_bytes();
  for (;;) {
    console.put_text(push_a_key);
    const std::uint8_t code = console.wait_key();
    if (console.ctrl_c_pending != 0) return {StringKeyKind::cancel, 0};
    std::uint16_t& cursor = work.work_cursor;
    std::uint16_t& length = work.work_length;
    // Within this switch, break leads to the bell below and another prompt, while continue asks
    // again silently.
    switch (code) {
      case key::ret:
        return {StringKeyKind::end, 0};
      case key::esc: {
        const Special special = special_entry(console);
        if (special.kind == SpecialKind::cancel) return {StringKeyKind::cancel, 0};
        // A first digit followed by a key that is no digit has stored nothing, so the user starts
        // over.
        if (special.kind == SpecialKind::again) continue;
        return {StringKeyKind::data, special.byte};
      }
      case key::left:
        if (cursor == 0) break;
        --cursor;
        return {StringKeyKind::edited, 0};
      case key::home:
        cursor = 0;
        return {StringKeyKind::edited, 0};
      case key::s_home:
        cursor = length;
        return {StringKeyKind::edited, 0};
      case key::right:
        if (cursor >= length) break;
        ++cursor;
        return {StringKeyKind::edited, 0};
      case key::delline:
        cursor = 0;
        length = 0;
        return {StringKeyKind::edited, 0};
      case key::del:
        if (cursor == 0) break;
        // Closes the gap left by the byte before the cursor: 41 42 43 with cursor 2 becomes 41 43
        // with cursor 1. The target lies below the source, so copying forwards is correct.
        std::copy(bytes.begin() + cursor, bytes.begin() + length, bytes.begin() + cursor - 1);
        --cursor;
        --length;
        return {StringKeyKind::edited, 0};
      case key::ichr:
        // A full string has no room to open, even when this is read outside the editor.
        if (cursor == length || length >= WorkString::capacity) break;
        // Bytes move up by one, so the copy runs from the end; forwards, it would overwrite bytes
        // not yet moved. With cursor 1 and length 3, bytes 1 and 2 move to 2 and 3.
        std::copy_backward(bytes.begin() + cursor, bytes.begin() + length,
                           bytes.begin() + length + 1);
        // The cursor stays on the new null, so the next data byte replaces it.
        bytes[cursor] = 0x00;
        ++length;
        return {StringKeyKind::edited, 0};
      default:
        // Keys without an editing meaning are stored under their own code.
        return {StringKeyKind::data, code};
    }
    // A key that cannot act here.
    console.put_text(bell);
  }
}

std::optional<std::uint8_t> read_special_or_hex(Console& console) {
  for (;;) {
    console.put_text(push_a_key);
    // A break left over from earlier would otherwise be taken as the answer to this prompt.
    console.ctrl_c_pending = 0;
    const std::uint8_t code = console.wait_key();
    if (console.ctrl_c_pending != 0) {
      console.ctrl_c_pending = 0;
      return std::nullopt;
    }
    // RETURN and the editing keys have no special role here and come back as their codes.
    if (code != key::esc) return code;
    const Special special = special_entry(console);
    if (special.kind == SpecialKind::cancel) {
      console.ctrl_c_pending = 0;
      return std::nullopt;
    }
    // A broken-off digit pair falls through to a new prompt.
    if (special.kind == SpecialKind::value) return special.byte;
  }
}

std::optional<std::uint8_t> hex_digit_value(std::uint8_t code) {
  if (code >= '0' && code <= '9') return static_cast<std::uint8_t>(code - '0');
  if (code >= 'A' && code <= 'F') return static_cast<std::uint8_t>(code - 'A' + 10);
  if (code >= 'a' && code <= 'f') return static_cast<std::uint8_t>(code - 'a' + 10);
  return std::nullopt;
}

// Walks from one length byte to the next, since the strings have no index. In 02 41 42 01 43,
// string 1 has its length byte at 3, hence offset 4 and length 1.
std::optional<CountedPlace> nth_counted_string(std::span<const std::uint8_t> list, std::size_t k) {
  std::size_t at = 0;
  for (std::size_t i = 0;; ++i) {
    if (at >= list.size()) return std::nullopt;
    const std::uint8_t length = list[at];
    // Subtracting from the size cannot wrap, as at is below it. This also stops the walk at a
    // string that is cut off before the wanted one.
    if (list.size() - at - 1 < length) return std::nullopt;
    if (i == k) return CountedPlace{at + 1, length};
    at += 1 + std::size_t{length};
  }
}

}  // namespace qv
