#include "editors/commands/commands_editor.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/common_texts.h"
#include "console/numbers.h"
#include "console/region_files.h"
#include "console/save_files.h"
#include "editors/commands/command_table.h"
#include "editors/commands/command_texts.h"
#include "image/area_table.h"
#include "platform/os/fcb.h"
#include "shell/session.h"

namespace qv {

namespace commands {
namespace {

constexpr edat::Area area_id = edat::Area::commands;
constexpr SaveFileTexts file_texts{.save_prompt = save_prompt,
                                   .save_failed = save_failed,
                                   .restore_prompt = restore_prompt,
                                   .restore_failed = restore_failed,
                                   .restore_fatal = restore_fatal};
constexpr int change_entries = 5;

// The order is that of F0 to F4 in change_menu_text, as the menu key's value is cast straight to
// this type.
enum ChangeKey : std::uint8_t { rename_only, renumber_only, rename_and_renumber, erase, add };

// The span only borrows the text, which must outlive it.
std::span<const std::uint8_t> as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class CommandsEditor final : public Editor {
 public:
  explicit CommandsEditor(Session& session) : session_(session) {}

  void run() override {
    // The position in the array decides the key: the first handler answers F0, the last F4.
    const std::array<MenuHandler, 5> handlers = {
        [this] { show_alphabetically(); }, [this] { show_numerically(); },
        [this] { change_command(); }, [this] { save_commands(); }, [this] { restore_commands(); }};
    console().run_menu(menu_text, handlers);
  }

 private:
  Console& console() { return session_.console; }
  ConfigImage& image() { return session_.config.image; }
  std::span<const std::uint8_t> area() {
    return area_bytes(std::as_const(session_.config.image), area_id);
  }
  // Table offsets count from the area's start; the editing calls take target addresses, so offsets
  // pass through here first.
  TargetAddr at(std::uint16_t offset) { return area_start(image(), area_id) + offset; }

  void put_number_text(std::string_view text, std::uint16_t value) {
    // The constant cannot be written to, so the number goes into a copy.
    std::string filled(text);
    format_left_nul(value, field(filled));
    console().put_text(filled);
  }

  void wait_and_clear() {
    console().put_text(push_any_key);
    console().wait_key();
    console().clear_screen();
  }

  void put_cells(std::span<const CommandRecord> listed) {
    const auto bytes = area();
    std::size_t written = 0;
    for (const CommandRecord& record : listed) {
      // Starting with blanks supplies the padding and the gap to the next cell.
      std::string cell(cell_width, ' ');
      format_right(record.number, cell.data());
      const auto name = record.name(bytes);
      if (name.size() > cell_name_width) {
        // Cut to one less, and the mark that it was cut.
        std::copy_n(name.begin(), cell_name_width - 1, cell.begin() + cell_name_column);
        // A name of 19 characters is shown whole; one of 20 shows its first 18 and '!'.
        cell[cell_name_column + cell_name_width - 1] = '!';
      } else {
        std::copy(name.begin(), name.end(), cell.begin() + cell_name_column);
      }
      // Sent as counted bytes, since a cell has no closing '$'.
      console().put_bytes(as_bytes(cell));
      // A last line of one or two cells is left open; push_any_key begins with its own line break.
      if (++written % cells_per_line == 0) console().new_line();
    }
  }

  void show_alphabetically() {
    Console& con = console();
    con.clear_screen();
    con.put_text(letter_prompt);
    const std::uint8_t code = con.wait_key();
    if (code == key::ret || con.ctrl_c_pending != 0) {
      // The pending Ctrl-C is used up here as a cancel, so that it does not also act on what
      // follows.
      con.ctrl_c_pending = 0;
      con.clear_screen();
      return;
    }
    // Names are matched by their stored first byte, so a typed 'q' has to become 'Q' to find QUIT.
    const std::uint8_t letter = upper_case(code);
    con.clear_screen();
    con.put_text(letter_heading_before);
    con.put_char(letter);
    con.put_text(letter_heading_after);
    put_cells(alphabetical(read_command_table(area()), area(), letter));
    wait_and_clear();
  }

  void show_numerically() {
    Console& con = console();
    con.clear_screen();
    con.put_text(start_number_prompt);
    const NumberResult start = read_number(con);
    if (!start.ok) {
      con.show_error_line(invalid_value_message);
      return;
    }
    con.clear_screen();
    put_cells(numerical(read_command_table(area()), start.value, numeric_listing_cells));
    wait_and_clear();
  }

  // A name typed at one of the two name prompts; nothing when it was cancelled or left empty,
  // for an empty name is the table's closing mark.
  bool read_name(std::string& name) {
    LineBuffer line;
    line.capacity = name_capacity;
    if (!console().read_line(line) || line.count == 0) {
      console().clear_screen();
      return false;
    }
    name = line.text();
    return true;
  }

  // Finds a command by a typed name or abbreviation and offers the change menu for it. A name that
  // matches nothing is taken as a new command straight away.
  void change_command() {
    Console& con = console();
    con.clear_screen();
    con.put_text(find_prompt);
    std::string typed;
    if (!read_name(typed)) return;
    const CommandTable table = read_command_table(area());
    const int found = find_command(table, area(), typed);
    if (found < 0) {
      con.put_text(new_command);
      add_command(typed);
      return;
    }
    const CommandRecord record = table.records[static_cast<std::size_t>(found)];
    const auto name = record.name(area());
    con.put_text(matches);
    // A name from a restored file can be longer than one can type, so at most 30 characters are
    // shown.
    con.put_bytes(name.first(std::min(name.size(), name_capacity)));
    con.put_text(matches_close);
    put_number_text(which_has_number, record.number);
    con.new_line();
    con.put_text(change_menu_text);

    const KeyResult choice = con.read_menu_key(change_entries);
    if (!choice.ok) {
      // Return leaves without a message; another key outside the menu is reported first.
      if (choice.value != key::ret) con.show_error_line(invalid_key_message);
      con.clear_screen();
      return;
    }
    switch (static_cast<ChangeKey>(choice.value)) {
      case rename_only:
        // The screen is cleared only after success, so that a refusal stays readable.
        if (rename(record)) con.clear_screen();
        break;
      case renumber_only:
        renumber(record.number_offset());
        break;
      case rename_and_renumber:
        if (const auto name_length = rename(record)) {
          // The new name may differ in length, so record.number_offset() no longer holds. With the
          // record at 10 and a new name of 4 characters, the number is at 10 + 4 + 1 = 15.
          renumber(static_cast<std::uint16_t>(record.offset + *name_length + 1));
        }
        break;
      case erase:
        // The whole record goes: name, terminator and both number bytes.
        remove_bytes(session_.config, record.record_length(), at(record.offset));
        con.clear_screen();
        break;
      case add:
        // The new command gets the name typed at the first prompt, not the name of the record it
        // matched.
        add_command(typed);
        break;
    }
  }

  // The length of the record's new name; nothing when the name was not changed.
  std::optional<std::uint16_t> rename(const CommandRecord& record) {
    Console& con = console();
    con.put_text(new_name_prompt);
    std::string name;
    if (!read_name(name)) return std::nullopt;
    con.new_line();
    // With `adding` false a leading digit passes, so a lower-case first letter is the only refusal
    // left to report.
    if (name_rule(as_bytes(name), false) != NameRule::taken) {
      con.show_error_line(lower_case_refused);
      return std::nullopt;
    }
    const auto length = static_cast<std::uint16_t>(name.size());
    // Only the name is replaced; its terminator and number stay behind it and move with the change
    // in length.
    if (!replace_bytes(session_.config, record.name_length, at(record.offset), length,
                       as_bytes(name))) {
      con.show_error_line(no_room_message);
      return std::nullopt;
    }
    return length;
  }

  // True when the number at the area offset was stored; the screen is cleared then.
  bool renumber(std::uint16_t number_offset) {
    Console& con = console();
    con.put_text(new_number_prompt);
    const NumberResult number = read_number(con);
    if (!number.ok) {
      con.clear_screen();
      con.show_error_line(invalid_value_message);
      return false;
    }
    const auto bytes = image().target_span(at(number_offset), 2);
    if (bytes.size() == 2) {
      // Low byte first, as read_command_table expects: 1301 is stored as 0x15, 0x05.
      bytes[0] = static_cast<std::uint8_t>(number.value & 0xFF);
      bytes[1] = static_cast<std::uint8_t>(number.value >> 8);
      // These bytes are written directly into the image, past the shared editing calls, so the
      // change is flagged here.
      session_.config.config_modified = true;
    }
    con.clear_screen();
    return true;
  }

  void add_command(const std::string& name) {
    Console& con = console();
    switch (name_rule(as_bytes(name), true)) {
      case NameRule::lower_case_first:
        con.show_error_line(lower_case_refused);
        return;
      case NameRule::digit_first:
        con.show_error_line(digit_refused);
        return;
      case NameRule::taken:
        break;
    }
    std::vector<std::uint8_t> record(name.begin(), name.end());
    record.insert(record.end(), {0, 0, 0});
    const std::uint16_t end = read_command_table(area()).end;
    const auto length = static_cast<std::uint16_t>(record.size());
    // Taking the record out again would leave the growth's traces in the header's size fields
    // and behind the region, so a refusal puts back the configuration as it was.
    const Configuration before = session_.config;
    if (!replace_bytes(session_.config, 0, at(end), length, record)) {
      con.show_error_line(no_room_message);
      return;
    }
    // A record whose number was refused would keep two bytes nobody set: it goes again, and
    // the refusal stays on the screen to say why nothing was added.
    if (!renumber(static_cast<std::uint16_t>(end + name.size() + 1))) {
      session_.config = before;
      return;
    }
    // The renumbering has cleared the screen; adding clears it once more, so the byte stream
    // carries two clears before the menu, as a recorded session of it expects.
    con.clear_screen();
  }

  void save_commands() {
    save_area(console(), session_.region_files, image(), file_name_, area_id, file_texts);
  }

  void restore_commands() {
    restore_area(console(), session_.region_files, image(), file_name_, area_id, file_texts);
  }

  Session& session_;
  // The last name used, offered by every later save or restore of commands in the run.
  FcbName file_name_ = FcbName::from(default_file_name);
};

}  // namespace
}  // namespace commands

// The class is local to this source, so callers hold it only through the Editor interface.
std::unique_ptr<Editor> make_commands_editor(Session& session) {
  return std::make_unique<commands::CommandsEditor>(session);
}

}  // namespace qv
