/*
 * Runs the menu that saves and restores the print sequences and the printer maps as files. Whole
 * areas go through the shared save and restore functions, each with its own file name. A single
 * map buffer is stored as its entries alone, without number or size word: the number goes into the
 * file's extension, and restore_buffer sets the size from the length it read. Both buffer commands
 * start with read_buffer_number, which also prepares the file name.
 */
#include "editors/printer/printer_files.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/common_texts.h"
#include "console/numbers.h"
#include "console/region_files.h"
#include "console/save_files.h"
#include "editors/printer/map_buffers.h"
#include "editors/printer/printer_texts.h"
#include "shell/session.h"

namespace qv::printer {

namespace {

// The buffer number's digits, then blanks, as the extension.
void set_extension(FcbName& name, std::uint8_t number) {
  // The extension has a fixed width, so the digits are filled up with blanks: 7 becomes "7" and
  // two blanks, 12 becomes "12" and one.
  std::string digits = std::to_string(number);
  digits.resize(FcbName::ext_length, ' ');
  std::copy(digits.begin(), digits.end(), name.chars.begin() + FcbName::name_length);
}

}  // namespace

PrinterFiles::PrinterFiles(Session& session)
    : session_(session),
      standard_name_(FcbName::from(standard_file_name)),
      user_name_(FcbName::from(user_file_name)),
      maps_name_(FcbName::from(maps_file_name)),
      buffer_name_(FcbName::from(buffer_file_name)) {}

void PrinterFiles::menu() {
  constexpr auto standard = edat::Area::standard_print_sequences;
  constexpr auto user = edat::Area::user_print_sequences;
  constexpr auto maps = edat::Area::printer_maps;
  // The handlers stand in the order of the menu text's items, so a change to one needs the same
  // change in the other.
  const std::array<MenuHandler, 8> handlers = {
      [this] { save_area(standard, standard_name_, standard_file_texts); },
      [this] { restore_area(standard, standard_name_, standard_file_texts); },
      [this] { save_area(user, user_name_, user_file_texts); },
      [this] { restore_area(user, user_name_, user_file_texts); },
      [this] { save_area(maps, maps_name_, maps_file_texts); },
      [this] { restore_area(maps, maps_name_, maps_file_texts); },
      [this] { save_buffer(); },
      [this] { restore_buffer(); },
  };
  session_.console.run_menu(files_menu_text, handlers);
}

void PrinterFiles::save_area(edat::Area area, FcbName& name, const SaveFileTexts& texts) {
  // The qualifier is needed: without it the name would find this member function instead of the
  // shared one.
  qv::save_area(session_.console, session_.region_files, session_.config.image, name, area, texts);
}

void PrinterFiles::restore_area(edat::Area area, FcbName& name, const SaveFileTexts& texts) {
  qv::restore_area(session_.console, session_.region_files, session_.config.image, name, area,
                   texts);
}

std::optional<std::uint8_t> PrinterFiles::read_buffer_number() {
  Console& console = session_.console;
  console.put_text(buffer_number_prompt);
  const NumberResult entered = read_number(console);
  // Empty input is a way out, so it clears the screen without an error, unlike a bad number.
  if (!entered.ok && entered.code == number_empty) {
    console.clear_screen();
    return std::nullopt;
  }
  if (!entered.ok || entered.value >= map_buffer_count) {
    console.show_error_line(invalid_value);
    return std::nullopt;
  }
  const auto number = static_cast<std::uint8_t>(entered.value);
  // The extension changes once the number is accepted, so the file that follows belongs to the
  // buffer asked for.
  set_extension(buffer_name_, number);
  return number;
}

void PrinterFiles::save_buffer() {
  Console& console = session_.console;
  const auto number = read_buffer_number();
  if (!number) return;
  // A buffer that is not in the list is reported as empty, and no file is written.
  const auto buffer = find_map_buffer(session_.config.image, *number).found;
  if (!buffer) {
    std::string message(buffer_is_empty_template);
    format_left_nul(*number, field(message));
    console.show_error_line(message);
    return;
  }
  save_file(console, session_.region_files, buffer_name_,
            map_addr(session_.config.image, buffer->entries()), buffer->size, buffer_file_texts);
}

void PrinterFiles::restore_buffer() {
  Console& console = session_.console;
  const auto number = read_buffer_number();
  if (!number) return;
  auto buffer = find_map_buffer(session_.config.image, *number).found;
  if (!buffer) {
    // From here on a new buffer is handled like one that was found; it merely starts with no
    // entries.
    buffer = create_map_buffer(session_.config, *number);
    if (!buffer) {
      console.show_error_line(no_room_message);
      return;
    }
    console.put_text(new_printer_map_buffer);
  }
  console.put_text(buffer_file_texts.restore_prompt);
  // The entries are resized at their first byte, inside the map area.
  const RestoreResult result = session_.region_files.restore_region(
      buffer_name_, map_addr(session_.config.image, buffer->entries()), 0, buffer->size);
  if (result.ok) {
    // The size word lies in front of the restored bytes and still has the old value. If it stayed
    // at 10 after 25 bytes were read, a walk through the list would look for the next buffer 15
    // bytes too early.
    set_buffer_size(session_.config.image, *buffer, result.length);
    console.clear_screen();
    return;
  }
  // This failure has its own message, shown without clearing the screen first; the other codes get
  // their text from restore_failure_text.
  if (result.code == RestoreCode::read_shortened) {
    console.show_error_line(buffer_file_texts.restore_fatal);
    return;
  }
  console.clear_screen();
  console.show_error_line(restore_failure_text(result.code, buffer_file_texts));
}

}  // namespace qv::printer
