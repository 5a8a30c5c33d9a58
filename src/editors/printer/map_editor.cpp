/*
 * Asks for a printer map buffer and a character and changes that one mapping, or shows what the
 * buffers hold. change() makes a missing buffer and hands the character to add_mapping or
 * change_mapping, depending on whether the buffer already has an entry for it. Both collect the
 * new replacement in the session's work string through edit_replacement and write it to the map
 * area afterwards, so a cancelled edit leaves the entries as they were. An empty replacement
 * unmaps the character instead. display() reads the area and changes nothing in it.
 */
#include "editors/printer/map_editor.h"

#include <array>
#include <string>
#include <vector>

#include "console/byte_string.h"
#include "console/common_texts.h"
#include "console/key_name_table.h"
#include "console/numbers.h"
#include "console/sequence_name_table.h"
#include "editors/printer/map_buffers.h"
#include "editors/printer/printer_texts.h"
#include "image/area_table.h"
#include "shell/session.h"

namespace qv::printer {

namespace {

constexpr int replacement_row = 3;
constexpr int change_help_row = 10;
constexpr int add_help_row = 6;
constexpr std::size_t cells_per_line = 8;

// A buffer number from 0 to 16, or nothing.
std::optional<std::uint8_t> buffer_number(const NumberResult& entered) {
  // The range is checked before the cast to one byte, which would otherwise turn 256 into buffer
  // 0.
  if (!entered.ok || entered.value >= map_buffer_count) return std::nullopt;
  return static_cast<std::uint8_t>(entered.value);
}

// A view of the same bytes, not a copy: it must not outlive the text it was made from.
std::span<const std::uint8_t> text_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

void MapEditor::change() {
  Console& console = session_.console;
  console.clear_screen();
  // The template is copied because the highest buffer number is written into the copy's field. It
  // comes from map_buffer_count, the same bound that buffer_number checks.
  std::string prompt(map_number_prompt);
  format_left_nul(map_buffer_count - 1, field(prompt));
  console.put_text(prompt);
  const auto number = buffer_number(read_number(console));
  if (!number) {
    console.clear_screen();
    console.show_error_line(invalid_buffer_number);
    return;
  }
  const BufferSearch search = find_map_buffer(session_.config.image, *number);
  if (!search.found) {
    console.clear_screen();
    // The buffer is created before the character is asked for. Leaving at the next prompt
    // therefore keeps it in the area with no entries.
    if (!create_map_buffer(session_.config, *number)) {
      console.show_error_line(no_room_message);
      return;
    }
    console.put_text(new_map_buffer);
    const auto character = read_special_or_hex(console);
    if (!character) {
      console.clear_screen();
      return;
    }
    add_mapping(*number, *character);
    return;
  }

  const auto area = map_area(session_.config.image);
  std::string heading(buffer_modified_template);
  // The pointers lead into the heading's own characters, so the string must not grow or be
  // reassigned until it has been shown.
  char* const number_field = field(heading, 0);
  char* const count_field = field(heading, 1);
  char* const size_field = field(heading, 2);
  format_left_nul(*number, number_field);
  format_left_nul(static_cast<std::uint16_t>(map_entries(area, *search.found).size()), count_field);
  format_left_nul(search.found->size, size_field);
  console.new_line();
  console.new_line();
  console.put_text(heading);
  const auto character = read_special_or_hex(console);
  if (!character) {
    console.clear_screen();
    return;
  }
  // A character that already has an entry gets that entry changed. Adding would put a second entry
  // for it into the buffer.
  if (find_character(area, *search.found, *character)) {
    change_mapping(*number, *character);
  } else {
    add_mapping(*number, *character);
  }
}

void MapEditor::add_mapping(std::uint8_t number, std::uint8_t character) {
  Console& console = session_.console;
  WorkString& work = session_.work;
  console.clear_screen();
  put_byte_name(console, sequence_name_table(), character);
  std::string heading(to_be_mapped_template);
  format_left_nul(number, field(heading));
  console.put_text(heading);
  // On false the screen is already cleared and an empty replacement already unmapped, so nothing
  // is left to do here.
  if (!edit_replacement(number, character, add_help_row)) return;
  const bool added = add_map_entry(session_.config, number, character, work.counted_string());
  console.clear_screen();
  if (!added) console.show_error_line(no_room_message);
}

void MapEditor::change_mapping(std::uint8_t number, std::uint8_t character) {
  Console& console = session_.console;
  WorkString& work = session_.work;
  const ConfigImage& image = session_.config.image;
  const auto area = map_area(image);
  const auto buffer = find_map_buffer(image, number).found;
  if (!buffer) return;
  const auto entry = find_character(area, *buffer, character);
  if (!entry) return;
  // The entry's offset counts from the buffer's first entry, and its character and length bytes
  // come before the replacement. For a buffer at the start of the area, whose entries begin at 3,
  // the first entry's replacement starts at 3 + 0 + 2 = 5.
  const std::size_t replacement = buffer->entries() + entry->offset + map_entry_header_length;

  console.clear_screen();
  console.put_bytes(text_bytes(key_name(character)));
  console.put_text(is_mapped_to);
  show_byte_string(console, work, replacement_row, 1, area.subspan(replacement, entry->length),
                   sequence_name_table());
  if (!edit_replacement(number, character, change_help_row)) return;
  // The change may shift bytes in the area, so the area, buffer and entry found above are not used
  // after it.
  const bool replaced = change_map_entry(session_.config, number, character, work.counted_string());
  console.clear_screen();
  if (!replaced) console.show_error_line(no_room_message);
}

bool MapEditor::edit_replacement(std::uint8_t number, std::uint8_t character, int help_row) {
  Console& console = session_.console;
  WorkString& work = session_.work;
  // The new replacement is typed afresh.
  work.work_length = 0;
  if (edit_byte_string(console, work, help_row, sequence_name_table()) == EditResult::cancelled) {
    console.clear_screen();
    return false;
  }
  // This also holds for a character add_mapping was about to add: it has no entry to remove, but a
  // buffer that is still empty goes with the unmapping.
  if (work.work_length == 0) {
    unmap(number, character);
    return false;
  }
  return true;
}

// Every entry of the character goes, and the buffer with its last one.
void MapEditor::unmap(std::uint8_t number, std::uint8_t character) {
  unmap_character(session_.config, number, character);
  session_.console.clear_screen();
}

void MapEditor::display() {
  Console& console = session_.console;
  const auto area = map_area(session_.config.image);
  std::string table(map_summary_template);
  std::array<char*, map_buffer_count> counts{};
  for (std::size_t b = 0; b < map_buffer_count; ++b) counts[b] = field(table, b);
  for (std::size_t b = 0; b < map_buffer_count; ++b) {
    format_left_blank(static_cast<std::uint16_t>(entry_count(area, static_cast<std::uint8_t>(b))),
                      counts[b]);
  }
  console.put_text(table);
  const auto number = buffer_number(read_number(console));
  if (!number) {
    console.clear_screen();
    console.put_text(invalid_value);
    return;
  }
  const BufferSearch search = find_map_buffer(session_.config.image, *number);
  // A buffer that does not exist and one without entries are treated alike: both give an empty
  // list and the same message.
  const auto entries = search.found ? map_entries(area, *search.found) : std::vector<MapEntry>{};
  if (entries.empty()) {
    console.put_text(no_mapped_characters);
  } else {
    console.clear_screen();
    std::string heading(mapped_heading_template);
    char* const number_field = field(heading, 0);
    char* const count_field = field(heading, 1);
    format_left_nul(*number, number_field);
    format_left_nul(static_cast<std::uint16_t>(entries.size()), count_field);
    console.put_text(heading);
    // Seven cells on the first line, eight on every further one.
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // The break comes before the entries with index 7, 15, 23 and so on: (7 + 1) % 8 is 0, so
      // entries 0 to 6 share the first line and 7 to 14 the second.
      if ((i + 1) % cells_per_line == 0) console.new_line();
      put_byte_name(console, sequence_name_table(), entries[i].character);
    }
    console.new_line();
    console.new_line();
  }
  console.put_text(push_any_key);
  console.wait_key();
  console.clear_screen();
}

}  // namespace qv::printer
