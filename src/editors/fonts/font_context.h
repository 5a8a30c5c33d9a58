#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "editors/fonts/font_layout.h"
#include "image/edat_map.h"
#include "platform/os/fcb.h"
#include "shell/session.h"

namespace qv::fonts {

// What the font editors keep for the whole run: the marks shared by the font displays and the
// attribute editor, the tables they build, and the file names last used.
struct FontContext {
  explicit FontContext(Session& session_in) : session(session_in) {
    altchar.name = FcbName::from("ALTCHAR CHR");
  }

  Session& session;
  CharMarks marks{};
  WorkingFontTable table{};
  EditBuffer edit{};

  FcbName replacements_file = FcbName::from("QVFONTR SAV");
  FcbName buffer_file = FcbName::from("QVFONTA    ");
  FcbName special_file = FcbName::from("QVFONTSPSAV");
  FcbName small_file = FcbName::from("QVSFONT SAV");
  FcbName large_file = FcbName::from("QVLFONT SAV");
  FcbName attribute_file = FcbName::from("QVFONTATSAV");
  Fcb altchar;

  Console& console() { return session.console; }
  ConfigImage& image() { return session.config.image; }
  std::span<std::uint8_t> area(edat::Area a);
  TargetAddr area_addr(edat::Area a, std::size_t offset);
};

// A text with its "XXXXX" fields filled in order by the digits of the values, the rest of each
// field NUL.
std::string with_numbers(std::string_view text, std::initializer_list<std::uint16_t> values);

// Reads a buffer number 1 to 16 after the caller's prompt; nothing for any other entry.
std::optional<std::uint8_t> read_buffer_number(Console& console);
// Writes the prompt and reads a buffer number; any other entry clears the screen and shows the
// refusal on the error line.
std::optional<std::uint8_t> ask_buffer_number(Console& console, std::string_view prompt,
                                              std::string_view refusal);

}  // namespace qv::fonts
