/*
 * Runs a menu that shows, changes, saves and restores the fixed-length status command records in
 * the configuration image. An action finds its record by number and from then on addresses it by
 * its offset in the area, making a fresh view of the bytes whenever it needs them. Missing records
 * are appended through replace_bytes; entry edits write straight into the image and set
 * config_modified themselves. An overlay is edited in a working copy and written back when the
 * edit is finished. Files for a single command hold the record without its number byte.
 */
#include "editors/status/status_editor.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "console/common_texts.h"
#include "console/numbers.h"
#include "console/region_files.h"
#include "console/save_files.h"
#include "editors/status/overlay_editor.h"
#include "editors/status/status_table.h"
#include "editors/status/status_texts.h"
#include "image/area_table.h"
#include "platform/os/fcb.h"
#include "shell/session.h"

namespace qv {

namespace status {
namespace {

constexpr edat::Area area_id = edat::Area::status_commands;
// One command's record never changes size, so its restore has no fatal case.
constexpr SaveFileTexts one_texts{.save_prompt = save_one_prompt,
                                  .save_failed = save_failed,
                                  .restore_prompt = restore_one_prompt,
                                  .restore_failed = restore_failed};
constexpr SaveFileTexts all_texts{.save_prompt = save_all_prompt,
                                  .save_failed = save_failed,
                                  .restore_prompt = restore_all_prompt,
                                  .restore_failed = restore_failed,
                                  .restore_fatal = restore_fatal};
// The choices come back as 0 to 6, so the default case in run() is the seventh entry,
// restore_all().
constexpr int menu_entries = 7;

// With keys, show_command() puts a function key before each entry line, for choose_entry_key() to
// pick from; plain leaves it out.
enum class Mode : std::uint8_t { plain, keys };

// A text with its number fields filled from left to right by format_left_nul.
std::string filled(std::string_view text, std::initializer_list<std::uint16_t> values) {
  // Filling a field shifts the later runs, so every field is found in the template.
  std::string out(text);
  std::size_t nth = 0;
  for (const std::uint16_t value : values)
    format_left_nul(value, out.data() + field_offset(text, nth++));
  return out;
}

// Five characters hold the largest 16-bit value, 65535, and the fixed width keeps the columns of
// show_command() in line.
std::string right_aligned(std::uint16_t value) {
  std::string out(5, ' ');
  format_right(value, out.data());
  return out;
}

// Between menu choices the object keeps the session reference, the overlay copy and the two file
// names. The records stay in the image, so every action looks its record up again.
class StatusEditor final : public Editor {
 public:
  explicit StatusEditor(Session& session) : session_(session) {}

  void run() override {
    Console& con = console();
    con.clear_screen();
    // The loop does not clear the screen between actions; an action that wants the menu on an
    // empty screen clears it before it returns.
    for (;;) {
      con.put_text(menu_text);
      const KeyResult choice = con.read_menu_key(menu_entries);
      if (!choice.ok) {
        // Unlike the other menus, a wrong key leaves this one.
        if (choice.value == key::ret) {
          con.clear_screen();
        } else {
          con.show_error_line(invalid_key_message);
        }
        return;
      }
      switch (choice.value) {
        case 0:
          show_overlays();
          break;
        case 1:
          show_one();
          break;
        case 2:
          change();
          break;
        case 3:
          save_one();
          break;
        case 4:
          restore_one();
          break;
        case 5:
          save_all();
          break;
        default:
          restore_all();
          break;
      }
    }
  }

 private:
  Console& console() { return session_.console; }
  ConfigImage& image() { return session_.config.image; }
  std::span<std::uint8_t> area() { return area_bytes(image(), area_id); }
  // A view into the image, not a copy: writing through it changes the configuration at once, and
  // the writer has to set config_modified. The offset must be the start of a whole record, as
  // subspan checks nothing.
  std::span<std::uint8_t> record_at(std::uint16_t offset) {
    return area().subspan(offset, record_length);
  }
  // The same place as record_at(), as an address for replace_bytes and the file functions, which
  // do not take a span.
  TargetAddr at(std::uint16_t offset) { return area_start(image(), area_id) + offset; }

  std::optional<std::uint8_t> read_status_number(std::string_view prompt) {
    Console& con = console();
    con.put_text(prompt);
    const NumberResult number = read_number(con);
    // An empty entry, a bad one and a number too high end alike: the message is shown and the
    // caller returns to the menu without asking again.
    if (!number.ok || number.value > highest_number) {
      con.clear_screen();
      con.show_error_line(invalid_value_message);
      return std::nullopt;
    }
    return static_cast<std::uint8_t>(number.value);
  }

  void does_not_exist_message(std::uint8_t number) {
    console().clear_screen();
    console().show_error_line(filled(does_not_exist, {number}));
  }

  // Appends a record with the number; its offset, or nothing when the executable has no room.
  std::optional<std::uint16_t> create(std::uint8_t number) {
    // The new record goes where the table ends now, so this place is its offset once replace_bytes
    // has succeeded.
    const std::uint16_t end = table_end(area());
    const auto record = created_record(number);
    if (!replace_bytes(session_.config, 0, at(end), record_length, record)) {
      console().show_error_line(no_room_message);
      return std::nullopt;
    }
    return end;
  }

  void show_command(std::uint16_t offset, Mode mode) {
    Console& con = console();
    const auto record = record_at(offset);
    const std::uint16_t count = entry_count(record);
    con.clear_screen();
    con.put_text(filled(has_entries, {record[0], count}));
    // The screen gets a separate overlay built by overlay_with_markers, whereas show_overlays()
    // shows the record's own bytes.
    const Overlay shown = overlay_with_markers(record);
    show_overlay(con, shown);
    con.new_line();
    if (count == 0) return;
    con.put_text(mode == Mode::keys ? key_heading : heading);
    for (std::uint16_t k = 0; k < count; ++k) {
      StatusEntry entry = entry_at(record, k);
      std::string line;
      if (mode == Mode::keys) {
        line += 'F';
        // One digit is enough: a record has at most ten entries, F0 to F9.
        line += static_cast<char>('0' + k);
        line += "   ";
      }
      const auto type = status_type(entry.type);
      // An entry of an unlisted type appears with the blank name and the default values. The reset
      // touches this local entry and not the record.
      if (!type) entry = {};
      line += type ? type->name : blank_type_name;
      line += "  " + right_aligned(entry.position) + "     " + right_aligned(entry.variable) +
              "     \x1bJ\r\n";
      con.put_text(line);
    }
  }

  void show_overlays() {
    Console& con = console();
    con.clear_screen();
    // Going by number and not by place in the table lists the overlays in ascending order. Numbers
    // above highest_number, which the prompt refuses, appear too; of several records with one
    // number, one is shown.
    for (unsigned number = 0; number < closing_number; ++number) {
      const auto offset = find_record(area(), static_cast<std::uint8_t>(number));
      if (!offset) continue;
      con.put_text(filled("XXXXX$", {static_cast<std::uint16_t>(number)}));
      con.put_text(overlay_number_end);
      const auto record = record_at(*offset);
      show_overlay(con, record.subspan<overlay_offset, overlay_length>());
    }
    con.put_text(push_any_key);
    con.read_key();
    con.clear_screen();
  }

  void show_one() {
    Console& con = console();
    con.clear_screen();
    const auto number = read_status_number(number_prompt);
    if (!number) return;
    const auto offset = find_record(area(), *number);
    if (!offset) {
      does_not_exist_message(*number);
      return;
    }
    show_command(*offset, Mode::plain);
    con.put_text(push_any_key);
    con.read_key();
    con.clear_screen();
  }

  void change() {
    Console& con = console();
    con.clear_screen();
    const auto number = read_status_number(number_prompt);
    if (!number) return;
    con.new_line();
    con.new_line();
    auto offset = find_record(area(), *number);
    if (!offset) {
      con.put_text(filled(does_not_yet_exist, {*number}));
      if (!con.ask_yes()) {
        con.clear_screen();
        return;
      }
      // A record created here stays in the table even when its overlay and entries are then left
      // alone.
      offset = create(*number);
      if (!offset) return;
    }
    show_command(*offset, Mode::plain);
    con.put_text(change_overlay_question);
    if (con.ask_yes()) {
      const auto overlay = record_at(*offset).subspan<overlay_offset, overlay_length>();
      // The edit runs on the copy, and the copy goes back when the edit is finished. An abandoned
      // edit therefore leaves the record's overlay as it was.
      std::copy(overlay.begin(), overlay.end(), working_.begin());
      if (edit_overlay(con, session_.config, working_, *number) == OverlayEdit::finished) {
        std::copy(working_.begin(), working_.end(), overlay.begin());
      }
    }
    change_entries(*offset);
  }

  // Each round shows the list afresh. A function key changes or deletes that entry and starts the
  // next round; RETURN, or a list without entries, leads on to add_entry(), which decides whether
  // the loop continues.
  void change_entries(std::uint16_t offset) {
    Console& con = console();
    for (;;) {
      con.clear_screen();
      show_command(offset, Mode::keys);
      const auto record = record_at(offset);
      const std::uint16_t count = entry_count(record);
      if (count == 0) {
        con.put_text(filled(has_no_entries, {record[0]}));
      } else if (const auto k = choose_entry_key(count)) {
        change_entry(offset, *k);
        continue;
      }
      if (!add_entry(offset)) return;
    }
  }

  // The entry whose function key was pushed; nothing for RETURN. Other keys only ring the bell.
  std::optional<std::uint16_t> choose_entry_key(std::uint16_t count) {
    Console& con = console();
    con.put_text(choose_entry);
    for (;;) {
      const KeyResult choice = con.read_menu_key(count);
      if (choice.ok) return choice.value;
      if (choice.value == key::ret) return std::nullopt;
      con.ring_bell();
    }
  }

  // Answering no to the deletion means replacing the entry. When read_entry() gives nothing, the
  // old entry stays and config_modified is not touched; either way change_entries() shows the list
  // again.
  void change_entry(std::uint16_t offset, std::uint16_t k) {
    Console& con = console();
    con.clear_screen();
    show_command(offset, Mode::keys);
    con.put_text(filled(entry_selected, {k}));
    con.put_text(delete_question);
    if (con.ask_yes()) {
      delete_entry(record_at(offset), k);
      session_.config.config_modified = true;
      return;
    }
    con.clear_screen();
    show_command(offset, Mode::keys);
    con.put_text(filled(changing_entry, {k}));
    if (const auto entry = read_entry()) {
      set_entry(record_at(offset), k, *entry);
      session_.config.config_modified = true;
    }
  }

  // False when the change ends here.
  bool add_entry(std::uint16_t offset) {
    Console& con = console();
    const std::uint16_t count = entry_count(record_at(offset));
    // A full record ends the change here without the question, so RETURN at a list of ten entries
    // goes straight back to the menu.
    if (count >= max_entries) {
      con.clear_screen();
      return false;
    }
    con.put_text(add_question);
    if (!con.ask_yes()) {
      con.clear_screen();
      return false;
    }
    con.clear_screen();
    show_command(offset, Mode::keys);
    con.put_text(adding_entry);
    const auto entry = read_entry();
    if (!entry) {
      con.clear_screen();
      return false;
    }
    const auto record = record_at(offset);
    // Index count is the first free slot, so this overwrites the 0 that ended the list and a new
    // one must follow. With two entries before, the new one gets index 2 and the 0 goes to
    // entries_offset + 3 * entry_length.
    set_entry(record, count, *entry);
    // Behind a tenth entry the record's last byte ends the list.
    record[entries_offset + (count + 1) * entry_length] = 0;
    session_.config.config_modified = true;
    con.clear_screen();
    return true;
  }

  // Asks for type, position and variable in turn. The first answer out of range gives up the whole
  // entry without a message, and since nothing is written here, the record stays as it was.
  std::optional<StatusEntry> read_entry() {
    Console& con = console();
    con.put_text(type_menu);
    const KeyResult choice = con.read_menu_key(type_count);
    if (!choice.ok) {
      con.new_line();
      return std::nullopt;
    }
    // The menu counts from 0 and the type codes from 1, because a type of 0 ends the entry list:
    // the first key gives type 1. The code is thus a listed one, and status_type can be
    // dereferenced below.
    const auto type = static_cast<std::uint8_t>(choice.value + 1);
    con.new_line();
    con.put_text(status_type(type)->name);
    con.put_text(position_prompt);
    const NumberResult position = read_number(con);
    if (!position.ok || position.value < lowest_position || position.value > highest_position) {
      con.new_line();
      return std::nullopt;
    }
    con.put_text(variable_prompt);
    const NumberResult variable = read_number(con);
    if (!variable.ok || variable.value > highest_variable) {
      con.new_line();
      return std::nullopt;
    }
    con.new_line();
    return StatusEntry{type, static_cast<std::uint8_t>(position.value),
                       static_cast<std::uint8_t>(variable.value)};
  }

  // The number, left-aligned and blank-padded, fills exactly the three extension characters.
  void number_into_extension(std::uint8_t number) {
    // Number 7 becomes "7" with two blanks and 100 fills all three characters. A byte has at most
    // three digits, so resize() cuts nothing off. The name part keeps what was last used.
    std::string digits = std::to_string(number);
    digits.resize(FcbName::ext_length, ' ');
    std::copy(digits.begin(), digits.end(), one_name_.chars.begin() + FcbName::name_length);
  }

  void save_one() {
    Console& con = console();
    const auto number = read_status_number(file_number_prompt);
    if (!number) return;
    number_into_extension(*number);
    const auto offset = find_record(area(), *number);
    if (!offset) {
      does_not_exist_message(*number);
      return;
    }
    // The file starts one byte into the record, behind the number. A body restored later therefore
    // takes the number of the record it is put into.
    save_file(con, session_.region_files, one_name_, at(*offset + 1), body_length, one_texts);
  }

  void restore_one() {
    Console& con = console();
    const auto number = read_status_number(file_number_prompt);
    if (!number) return;
    number_into_extension(*number);
    // The record must exist before the file is read, because restore_file fills a place in the
    // image. A record created for this remains if the restore then fails.
    auto offset = find_record(area(), *number);
    if (!offset) {
      con.put_text(new_created);
      offset = create(*number);
      if (!offset) return;
    }
    restore_file(con, session_.region_files, one_name_, at(*offset + 1), body_length, body_length,
                 one_texts);
  }

  void save_all() {
    save_area(console(), session_.region_files, image(), all_name_, area_id, all_texts);
  }

  void restore_all() {
    restore_area(console(), session_.region_files, image(), all_name_, area_id, all_texts);
  }

  Session& session_;
  Overlay working_{};
  // The last names used, offered by the later saves and restores of the run.
  FcbName one_name_ = FcbName::from(one_file_name);
  // Kept apart from one_name_, whose extension is rewritten for every save or restore of a single
  // command.
  FcbName all_name_ = FcbName::from(all_file_name);
};

}  // namespace
}  // namespace status

// The editor holds a reference to the session, which must outlive it.
std::unique_ptr<Editor> make_status_editor(Session& session) {
  return std::make_unique<status::StatusEditor>(session);
}

}  // namespace qv
