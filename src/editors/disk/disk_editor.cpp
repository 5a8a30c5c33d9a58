/*
 * Runs the disk parameters menu and edits the settings behind it directly in the EDAT part of the
 * session's configuration image. Each menu handler takes a span over its field, shows the present
 * value, reads a reply, converts it with the functions of disk_encodings and writes the result
 * back through the same span. A write is followed by setting config_modified; a handler that is
 * left early changes nothing more and just clears the screen.
 */
#include "editors/disk/disk_editor.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "console/numbers.h"
#include "editors/disk/disk_encodings.h"
#include "editors/disk/disk_layout.h"
#include "editors/disk/disk_texts.h"
#include "shell/session.h"

namespace qv {

namespace disk {
namespace {

// The template is cut around its placeholder: the text before name_field, then twelve characters
// for the name (eleven plus the dot), then the rest from the closing quote on.
constexpr std::size_t name_field = field_offset(current_name_template);
constexpr std::size_t name_form_length = file_name_length + 1;

std::span<const std::uint8_t> text_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class DiskEditor final : public Editor {
 public:
  explicit DiskEditor(Session& session) : session_(session) {}

  void run() override {
    // The position in this array is the menu line, so the order must stay that of F0 to F3 in
    // menu_text.
    const std::array<MenuHandler, 4> handlers = {
        [this] { change_default_name(); }, [this] { change_drives(); },
        [this] { change_path(help_path_offset, help_path_heading); },
        [this] { change_path(macro_path_offset, macro_path_heading); }};
    session_.console.run_menu(menu_text, handlers);
  }

 private:
  ConfigImage& image() { return session_.config.image; }

  void change_default_name() {
    Console& console = session_.console;
    console.clear_screen();
    const auto chars = image().edat_span(default_file_name_chars, file_name_length);
    if (name_is_blank(chars)) {
      console.put_text(no_name_text);
    } else {
      // The name goes out as bytes: a "$" is a file-name character and must not end the text.
      console.put_text(current_name_template.substr(0, name_field));
      // The temporary string from name_display_form lives until the end of this statement, which
      // is as long as the span over it is used.
      console.put_bytes(text_bytes(name_display_form(chars)));
      console.put_text(current_name_template.substr(name_field + name_form_length));
    }
    LineBuffer line;
    line.capacity = file_name_capacity;
    // An empty line counts as an abort here, so RETURN alone keeps the stored name.
    if (!console.read_line(line) || line.count == 0) {
      console.clear_screen();
      return;
    }
    const FcbName parsed = parse_default_name(line.text());
    // The copy writes eleven characters without looking at the target, so a shorter span is left
    // alone and the modified flag stays as it was.
    if (chars.size() == file_name_length) {
      std::copy(parsed.chars.begin(), parsed.chars.end(), chars.begin());
      session_.config.config_modified = true;
    }
    console.clear_screen();
  }

  void change_drives() {
    Console& console = session_.console;
    console.clear_screen();
    console.put_text(drives_heading);
    const auto drives = image().edat_span(valid_drives_offset, drive_count);
    for (;;) {
      console.put_text(drive_letters(drives));
      console.put_text(drive_list_end);
      const auto letter = read_drive_letter();
      if (!letter) {
        console.clear_screen();
        return;
      }
      auto& byte = drives[static_cast<std::size_t>(*letter - 'A')];
      // Flipping bit 0 turns 0 into 1 and 1 into 0, but a byte of 3 becomes 2, which is still
      // nonzero and stays in the list.
      byte = static_cast<std::uint8_t>(byte ^ 1);
      session_.config.config_modified = true;
      // The new list overwrites the old one on the same line.
      console.put_char('\r');
    }
  }

  // A drive letter in upper case; nothing for RETURN or a Ctrl-C (and at the end of input).
  // Other keys only ring the bell.
  std::optional<char> read_drive_letter() {
    Console& console = session_.console;
    for (;;) {
      const std::uint8_t code = upper_case(console.wait_key());
      // A code of 0 ends the entry only while a Ctrl-C is pending; any other 0 falls through to
      // the bell.
      if (code == key::ret || (code == 0 && console.ctrl_c_pending != 0)) return std::nullopt;
      if (code >= 'A' && code <= 'Z') return static_cast<char>(code);
      console.ring_bell();
    }
  }

  // Shown below the menu: the screen is not cleared first.
  void change_path(std::uint16_t offset, std::string_view heading) {
    Console& console = session_.console;
    const auto field = image().edat_span(offset, path_field_length);
    console.put_text(heading);
    console.put_char('"');
    console.put_bytes(shown_path(field));
    console.put_char('"');
    console.new_line();
    console.put_text(change_path_question);
    if (!console.ask_yes()) {
      console.clear_screen();
      return;
    }
    console.put_text(new_path_prompt);
    LineBuffer line;
    line.capacity = path_capacity;
    // Unlike the name, an empty line is accepted: it is stored as a 0 byte and an LF, which
    // empties the path.
    if (!console.read_line(line)) {
      console.clear_screen();
      return;
    }
    const auto stored = stored_path(line.text());
    // At most 66 bytes are written, and whatever the old path had beyond the new LF remains in the
    // field.
    if (field.size() >= stored.size()) {
      std::copy(stored.begin(), stored.end(), field.begin());
      session_.config.config_modified = true;
    }
    console.clear_screen();
  }

  Session& session_;
};

}  // namespace
}  // namespace disk

std::unique_ptr<Editor> make_disk_editor(Session& session) {
  return std::make_unique<disk::DiskEditor>(session);
}

}  // namespace qv
