/*
 * Runs the menu that saves and restores six regions of the configuration image. One row number
 * drives it: run binds two handlers to each row, and save and restore use that row to find the
 * region, its texts and the file name in names_. The file work itself is done by save_file and
 * restore_file, which get the address and length worked out by place_of.
 */
#include "editors/keyboard/key_files.h"

#include <string_view>

#include "console/region_files.h"
#include "console/save_files.h"
#include "editors/keyboard/keyboard_texts.h"
#include "editors/keyboard/user_keys.h"
#include "image/area_table.h"
#include "shell/session.h"

namespace qv::keyboard {

namespace {

// One file of the menu: an area, or the user-key list when it has none.
struct KeyFile {
  std::optional<edat::Area> area;
  std::string_view default_name;
  std::string_view save_prompt;
  std::string_view restore_prompt;
};

// The order is that of files_menu, since the row number is also the menu choice. A default name is
// 11 characters without a dot, 8 for the name filled up with blanks and 3 for the extension, the
// form of a file control block. The prompts end in "$", the end mark of DOS strings.
constexpr std::array<KeyFile, 6> key_files = {{
    {edat::Area::command_keys, "QVCKEY  SAV", "\r\n\nEnter File Name For Saving Command Keys: $",
     "\r\n\nEnter File Name For Restoring Command Keys: $"},
    {edat::Area::esc_command_keys, "QVCEKEY SAV",
     "\r\n\nEnter File Name For Saving ESC Command Keys: $",
     "\r\n\nEnter File Name For Restoring ESC Command Keys: $"},
    {edat::Area::screen_keys, "QVSKEY  SAV", "\r\n\nEnter File Name For Saving Screen Keys: $",
     "\r\n\nEnter File Name For Restoring Screen Keys: $"},
    {edat::Area::esc_screen_keys, "QVSEKEY SAV",
     "\r\n\nEnter File Name For Saving ESC Screen Keys: $",
     "\r\n\nEnter File Name For Restoring ESC Screen Keys: $"},
    {edat::Area::user_keys, "QVUSERK SAV", "\r\n\nEnter File Name For Saving User Key Settings: $",
     "\r\n\nEnter File Name For Restoring User Key Settings: $"},
    {std::nullopt, "QVUSERKLSAV", "\r\n\nEnter File Name For Saving User Key List: $",
     "\r\n\nEnter File Name For Restoring User Key List: $"},
}};

// Where the file's region lies now and how long it is.
struct Place {
  TargetAddr start;
  std::uint16_t length;
};
// The area rows read their start and length from the image at each call, because a restore can
// change an area's length. The list lies at a fixed offset with a fixed length.
Place place_of(const ConfigImage& image, const KeyFile& file) {
  if (file.area) return {area_start(image, *file.area), area_length(image, *file.area)};
  return {edat_addr(image, user_key_list_offset), user_key_list_length};
}

SaveFileTexts texts_of(const KeyFile& file) {
  return {.save_prompt = file.save_prompt,
          .save_failed = save_failed,
          .restore_prompt = file.restore_prompt,
          .restore_failed = restore_failed,
          .restore_fatal = restore_fatal};
}

}  // namespace

KeyFiles::KeyFiles(Session& session) : session_(session) {
  for (std::size_t row = 0; row < key_files.size(); ++row) {
    names_[row] = FcbName::from(key_files[row].default_name);
  }
}

void KeyFiles::run() {
  // Twice the number of rows: choices 0 to 5 save and 6 to 11 restore, so choice 8 restores row 2,
  // the screen keys. A new row in key_files needs two more handlers here and one more name in
  // names_.
  std::array<MenuHandler, 12> handlers;
  for (std::size_t row = 0; row < key_files.size(); ++row) {
    // The row is captured by value because the loop variable is gone by the time the menu calls
    // the handler.
    handlers[row] = [this, row] { save(row); };
    handlers[key_files.size() + row] = [this, row] { restore(row); };
  }
  session_.console.run_menu(files_menu, handlers);
}

void KeyFiles::save(std::size_t row) {
  const KeyFile& file = key_files[row];
  const Place place = place_of(session_.config.image, file);
  save_file(session_.console, session_.region_files, names_[row], place.start, place.length,
            texts_of(file));
}

void KeyFiles::restore(std::size_t row) {
  const KeyFile& file = key_files[row];
  // An area takes the file's length; the list is refused unless the file is exactly its size.
  const Place place = place_of(session_.config.image, file);
  const std::uint16_t expected = file.area ? 0 : user_key_list_length;
  restore_file(session_.console, session_.region_files, names_[row], place.start, expected,
               place.length, texts_of(file));
}

}  // namespace qv::keyboard
