/*
 * Shows and changes the user keys, kept in two places tied by a slot number: the list has two
 * bytes a slot for the key code, and the values area has records that start with their slot.
 * UserKeyChange::run looks the key up in the list and either offers a menu for its slot or adds it
 * in a free one. A value being edited passes through session.work, which change_existing prepares
 * and change_value reads. Places in the values area are looked up again after a removal, since the
 * records behind it move.
 */
#include "editors/keyboard/user_key_editor.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "console/byte_string.h"
#include "console/common_texts.h"
#include "console/key_name_table.h"
#include "console/numbers.h"
#include "editors/keyboard/key_table.h"
#include "editors/keyboard/keyboard_texts.h"
#include "editors/keyboard/user_keys.h"
#include "image/area_table.h"
#include "shell/session.h"

namespace qv::keyboard {

namespace {

constexpr edat::Area values_area = edat::Area::user_keys;
constexpr int value_row = 4;
constexpr int editor_row = 3;

std::string with_key_name(std::string_view text, std::uint8_t key) {
  std::string filled(text);
  const std::string_view name = key_name(key);
  std::copy(name.begin(), name.end(), field(filled));
  return filled;
}

class UserKeyChange {
 public:
  explicit UserKeyChange(Session& session)
      : session_(session), console_(session.console), image_(session.config.image) {}

  void run() {
    console_.put_text(user_key_prompt);
    const std::uint8_t key = console_.wait_key();
    // A Ctrl-C arrives as the code 0 as well; it leaves the prompt. The key Null is no user key:
    // its code marks a free slot.
    if (console_.ctrl_c_pending != 0) return console_.clear_screen();
    if (key == 0x00 || !acceptable_key(key)) return refuse(invalid_key_message);
    // A key already in the list is found before a free slot is sought, so no key is added twice
    // and a full list still lets its keys be changed.
    if (const auto slot = slot_of(list(), key)) return change_existing(*slot, key);
    if (const auto slot = free_slot(list())) return add(*slot, key);
    refuse(too_many_user_keys);
  }

 private:
  std::span<std::uint8_t> list() {
    return image_.edat_span(user_key_list_offset, user_key_list_length);
  }
  std::span<const std::uint8_t> values() { return area_bytes(std::as_const(image_), values_area); }
  TargetAddr values_start() { return area_start(image_, values_area); }

  void refuse(std::string_view message) {
    console_.clear_screen();
    console_.show_error_line(message);
  }

  void set_slot(std::size_t slot, std::uint8_t key) {
    const auto bytes = list();
    // Both bytes of the slot must lie inside the list: slot 3 uses bytes 6 and 7 and needs a
    // length of 8. Otherwise nothing is written.
    if (bytes.size() < 2 * slot + 2) return;
    bytes[2 * slot] = key;
    bytes[2 * slot + 1] = key;
    session_.config.config_modified = true;
  }

  // A freed slot keeps no value and a new key brings none, whatever a restored file held.
  bool drop_values(std::size_t slot) {
    // Searched afresh after each removal, because a slot may have several records and the ones
    // behind a removed record move up. On a failure the records removed so far stay removed.
    while (const auto record = find_value(values(), slot)) {
      if (!remove_bytes(session_.config, static_cast<std::uint16_t>(record->size()),
                        values_start() + static_cast<std::uint16_t>(record->offset))) {
        return false;
      }
    }
    return true;
  }

  void add(std::size_t slot, std::uint8_t key) {
    console_.clear_screen();
    console_.put_text(with_key_name(not_user_key, key));
    if (console_.wait_key() != key::ret || console_.ctrl_c_pending != 0) {
      return console_.clear_screen();
    }
    // Old values go before the slot is taken, so the key is not added when they cannot be removed.
    if (!drop_values(slot)) return refuse(no_room_message);
    set_slot(slot, key);
    console_.clear_screen();
    console_.put_text(user_key_added);
  }

  void change_existing(std::size_t slot, std::uint8_t key) {
    console_.clear_screen();
    const auto record = find_value(values(), slot);
    const std::uint8_t length = record ? record->length : 0;
    console_.put_text(with_key_name(already_user_key, key));
    WorkString& work = session_.work;
    // Cleared first, so that a key without a value starts the editor with an empty string and not
    // with what was left from earlier work.
    work.work_length = 0;
    if (length != 0) {
      std::string text(length_is);
      format_left_nul(length, field(text));
      console_.put_text(text);
      // The editor holds the first 100 key codes of a longer value; only those are kept.
      const auto value = values().subspan(record->offset + 2, record->length);
      // A value of 130 codes is shown and edited as its first 100. The stored record keeps its
      // full length unless the edit is confirmed.
      const auto held = value.first(std::min<std::size_t>(value.size(), value_capacity));
      show_byte_string(console_, work, value_row, 1, held, key_name_table());
      work.work_length = static_cast<std::uint16_t>(held.size());
      console_.new_line();
    } else {
      console_.put_text(length_is_zero);
    }
    console_.put_text(user_key_menu);
    // Three choices, 0 to 2: free the slot, delete its value, or edit the value. The Return key
    // leaves without an error message.
    const KeyResult choice = console_.read_menu_key(3);
    if (!choice.ok) {
      if (choice.value != key::ret) refuse(invalid_key_message);
      return;
    }
    switch (choice.value) {
      case 0:
        set_slot(slot, 0x00);
        if (!drop_values(slot)) return refuse(no_room_message);
        break;
      case 1:
        if (!drop_values(slot)) return refuse(no_room_message);
        break;
      default:
        // The record found above still fits, as nothing on this path has changed the values area
        // since.
        if (!change_value(slot, record)) return refuse(no_room_message);
        break;
    }
    console_.clear_screen();
  }

  // False when the new value does not fit; a cancelled edit changes nothing and is no failure.
  bool change_value(std::size_t slot, const std::optional<ValueRecord>& record) {
    WorkString& work = session_.work;
    if (edit_byte_string(console_, work, editor_row, key_name_table()) != EditResult::ok) {
      return true;
    }
    // A record is the slot, the length and the key codes: slot 3 with the codes 41 and 42 becomes
    // 03 02 41 42.
    std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(slot)};
    const auto counted = work.counted_string();
    bytes.insert(bytes.end(), counted.begin(), counted.end());
    // An existing record is replaced where it stands. Without one the old size is 0, so the new
    // record is inserted at the end of the records.
    const std::size_t at = record ? record->offset : values_end(values());
    const std::size_t old_size = record ? record->size() : 0;
    return replace_bytes(session_.config, static_cast<std::uint16_t>(old_size),
                         values_start() + static_cast<std::uint16_t>(at),
                         static_cast<std::uint16_t>(bytes.size()), bytes);
  }

  Session& session_;
  Console& console_;
  ConfigImage& image_;
};

}  // namespace

void show_user_keys(Session& session) {
  Console& console = session.console;
  const ConfigImage& image = session.config.image;
  console.clear_screen();
  console.put_text(user_keys_heading);
  const auto list = image.edat_span(user_key_list_offset, user_key_list_length);
  const auto values = area_bytes(image, values_area);
  // The second test stops at the end of a list shorter than the full number of slots.
  for (std::size_t slot = 0; slot < user_key_slots && 2 * slot < list.size(); ++slot) {
    const std::uint8_t key = list[2 * slot];
    // A free slot. It is skipped but still counted, because the values name their key by slot
    // number.
    if (key == 0x00) continue;
    const auto record = find_value(values, slot);
    std::string line(key_name(key));
    line += "XXXXX\r\n";
    // Shows the length of the value, not its codes; 0 stands for a key without a value.
    format_right(record ? record->length : 0, line.data() + key_name_width);
    console.put_text(line);
  }
  console.new_line();
  console.put_text(push_any_key);
  console.wait_key();
  console.clear_screen();
}

void change_user_key(Session& session) {
  UserKeyChange(session).run();
}

}  // namespace qv::keyboard
