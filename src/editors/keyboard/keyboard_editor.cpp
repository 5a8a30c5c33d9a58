/*
 * Runs the keyboard menu and edits the key tables in the session's image. change_table waits for a
 * key and looks it up: a bound key goes on to change_entry, which sets a new number or deletes the
 * entry, and an unbound key gets an entry behind the last one. Byte places are an entry's index
 * times entry_size, so index and count must come from the table as it stands. User keys and files
 * are handed on to their own code.
 */
#include "editors/keyboard/keyboard_editor.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "console/common_texts.h"
#include "console/key_name_table.h"
#include "console/numbers.h"
#include "editors/keyboard/key_files.h"
#include "editors/keyboard/key_table.h"
#include "editors/keyboard/key_tables.h"
#include "editors/keyboard/keyboard_texts.h"
#include "editors/keyboard/user_key_editor.h"
#include "image/area_table.h"
#include "shell/session.h"

namespace qv {

namespace keyboard {
namespace {

constexpr std::size_t cells_per_line = 5;
// A cell is the name in 8 columns, the number in 5 and 3 blanks. Five cells make a line of 80
// columns.
constexpr std::size_t cell_width = 16;

constexpr std::size_t found_name_field = field_offset(key_found, 0);
constexpr std::size_t found_number_field = field_offset(key_found, 1);
constexpr std::size_t not_found_name_field = field_offset(key_not_found, 0);

// A text with the 8-character name of a key in place of the eight "X" at `at`.
std::string with_key_name(std::string_view text, std::size_t at, std::uint8_t key) {
  std::string filled(text);
  const std::string_view name = key_name(key);
  // The name overwrites characters in place, so the text must have room for the whole name from
  // `at` on.
  std::copy(name.begin(), name.end(), filled.begin() + static_cast<long>(at));
  return filled;
}

class KeyboardEditor final : public Editor {
 public:
  explicit KeyboardEditor(Session& session) : session_(session), files_(session) {}

  void run() override {
    // Choices 0 to 3 show a key table and 5 to 8 change one. Choice 4 shows the user keys, 9
    // changes one and 10 opens the file menu.
    std::array<MenuHandler, 11> handlers;
    for (std::size_t t = 0; t < key_tables.size(); ++t) {
      handlers[t] = [this, t] { show_table(key_tables[t]); };
      handlers[5 + t] = [this, t] { change_table(key_tables[t]); };
    }
    handlers[4] = [this] { show_user_keys(session_); };
    handlers[9] = [this] { change_user_key(session_); };
    handlers[10] = [this] { files_.run(); };
    session_.console.run_menu(keyboard_menu, handlers);
  }

 private:
  ConfigImage& image() { return session_.config.image; }

  void show_table(const KeyTableInfo& info) {
    Console& console = session_.console;
    console.clear_screen();
    console.put_text(info.title);
    console.put_text(table_heading);
    const auto table = area_bytes(std::as_const(image()), info.area);
    const std::size_t count = entry_count(table);
    std::string line;
    for (std::size_t k = 0; k < count; ++k) {
      const KeyEntry entry = entry_at(table, k);
      std::string cell(key_name(entry.key));
      cell += "XXXXX   ";
      format_right(entry.command, cell.data() + key_name_width);
      line += cell;
      // A line goes out when it is full or the table ends. With 7 entries that is at k = 4 and k =
      // 6, and the second line is filled up from 32 to 80 columns.
      if (k % cells_per_line == cells_per_line - 1 || k + 1 == count) {
        line.resize(cells_per_line * cell_width, ' ');
        line += "\r\n";
        console.put_text(line);
        line.clear();
      }
    }
    std::string found(keys_found);
    format_left_nul(static_cast<std::uint16_t>(count), field(found));
    console.put_text(found);
    console.wait_key();
    console.clear_screen();
  }

  void refuse(std::string_view message) {
    session_.console.clear_screen();
    session_.console.show_error_line(message);
  }

  void change_table(const KeyTableInfo& info) {
    Console& console = session_.console;
    console.clear_screen();
    console.put_text(info.change_prompt);
    // A Ctrl-C arrives as the code 0 and is taken for the key Null.
    const std::uint8_t key = console.wait_key();
    if (!acceptable_key(key)) return refuse(invalid_key_message);
    const auto table = area_bytes(std::as_const(image()), info.area);
    const std::size_t count = entry_count(table);
    const auto found = find_key(table, key);
    // Looked up before the test for Null below, so that a Null bound in the first entry can still
    // be changed or deleted.
    if (found) return change_entry(info, *found, count, key);
    // Behind the first entry a key code 0 ends the table, so an entry for Null made there would
    // be lost at once.
    if (key == 0x00 && count > 0) return refuse(invalid_key_message);

    console.put_text(with_key_name(key_not_found, not_found_name_field, key));
    const NumberResult number = read_number(console);
    if (!number.ok) {
      if (number.code == number_empty) return console.clear_screen();
      return refuse(invalid_key_message);
    }
    const EntryBytes entry = entry_bytes(key, number.value);
    // The place right behind the last entry, where the end code stands: offset 12 with 4 entries.
    // Replacing 0 bytes there inserts the new entry and pushes the end code behind it.
    const TargetAddr end =
        area_start(image(), info.area) + static_cast<std::uint16_t>(count * entry_size);
    if (!replace_bytes(session_.config, 0, end, entry_size, entry.bytes)) {
      return refuse(no_room_message);
    }
    console.clear_screen();
  }

  // The number typed decides: a valid one replaces the command, an empty input leaves the entry
  // alone, and a negative one deletes it. Other input is refused.
  void change_entry(const KeyTableInfo& info, std::size_t k, std::size_t count, std::uint8_t key) {
    Console& console = session_.console;
    const KeyEntry entry = entry_at(area_bytes(std::as_const(image()), info.area), k);
    std::string text = with_key_name(key_found, found_name_field, key);
    format_left_nul(entry.command, text.data() + found_number_field);
    console.put_text(text);
    const NumberResult number = read_number(console);
    const auto place = static_cast<std::uint16_t>(k * entry_size);
    // The entry keeps its size, so it is overwritten where it lies and nothing behind it moves.
    // This goes past replace_bytes, so the modified flag is set here.
    if (number.ok) {
      const EntryBytes changed = entry_bytes(key, number.value);
      const auto bytes = area_bytes(image(), info.area).subspan(place, entry_size);
      std::copy(std::begin(changed.bytes), std::end(changed.bytes), bytes.begin());
      session_.config.config_modified = true;
      return console.clear_screen();
    }
    if (number.code == number_empty) return console.clear_screen();
    if (number.code != number_negative) return refuse(invalid_key_message);
    // The last entry stays, because a table must keep at least one key. The test comes before the
    // removal, so the table is untouched when it refuses.
    if (count <= 1) return refuse(only_key_kept);
    if (!remove_bytes(session_.config, entry_size, area_start(image(), info.area) + place)) {
      return refuse(no_room_message);
    }
    console.clear_screen();
    console.put_text(key_deleted);
  }

  Session& session_;
  // Kept as long as the editor, not made anew for each visit to the file menu, so that the file
  // names last used survive between visits.
  KeyFiles files_;
};

}  // namespace
}  // namespace keyboard

std::unique_ptr<Editor> make_keyboard_editor(Session& session) {
  return std::make_unique<keyboard::KeyboardEditor>(session);
}

}  // namespace qv
