/*
 * Edits the screen layouts through two levels of pages: a menu that picks a layout and a page that
 * lists its values. Each page is built from the layout's record in the configuration image, and a
 * key on it selects the entry of value_entries that gives the byte's place, prompt and kind. An
 * accepted number is written to the image at once and sets config_modified. End of input is passed
 * up from the inner page so that both loops stop.
 */
#include "editors/display/display_editor.h"

#include <array>
#include <optional>
#include <string>

#include "console/common_texts.h"
#include "console/numbers.h"
#include "editors/display/display_layout.h"
#include "editors/display/display_texts.h"
#include "editors/display/display_values.h"
#include "shell/session.h"

namespace qv {

namespace display {
namespace {

constexpr int value_keys = static_cast<int>(value_entries.size());

// The value lines with every field filled from the record.
std::string page_with_values(std::span<const std::uint8_t> record) {
  // The numbers are written over the placeholders in a copy of the template, so field k of the
  // template must belong to entry k of value_entries. Filling stops at the first missing
  // placeholder or at a byte beyond the record.
  std::string text(page_template);
  for (std::size_t k = 0; k < value_entries.size(); ++k) {
    const std::size_t at = field_offset(page_template, k);
    const ValueEntry& entry = value_entries[k];
    if (at == std::string_view::npos || entry.at >= record.size()) break;
    format_line_or_off(shown_value(entry, record[entry.at]), text.data() + at);
  }
  return text;
}

class DisplayEditor final : public Editor {
 public:
  explicit DisplayEditor(Session& session) : session_(session) {}

  void run() override {
    Console& console = session_.console;
    console.clear_screen();
    for (;;) {
      console.put_text(menu_text);
      const auto code = console.read_direct_key();
      if (!code || *code == key::ret) {
        console.clear_screen();
        return;
      }
      // The function keys have consecutive codes, so the distance from F0 is the layout's index.
      if (*code >= key::f0 && *code < key::f0 + layout_count) {
        console.clear_screen();
        const bool go_on = edit_layout(*code - key::f0);
        console.clear_screen();
        // Without this the menu would be put out once more after input has ended.
        if (!go_on) return;
        continue;
      }
      console.clear_screen();
      console.show_error_line(invalid_key_message);
    }
  }

 private:
  // The page of one layout until RETURN; false when input ended on it.
  bool edit_layout(int layout) {
    Console& console = session_.console;
    ConfigImage& image = session_.config.image;
    const std::uint16_t record = record_offset(layout);
    // The outer loop rebuilds the page after a stored value; the inner one repeats the same page,
    // without its heading, after a refused key or number, since nothing in the record has changed.
    for (;;) {
      console.put_text(layout_names[static_cast<std::size_t>(layout)]);
      const std::string page = page_with_values(image.edat_span(record, record_length));
      for (;;) {
        console.put_text(page);
        const auto code = console.read_direct_key();
        if (!code) return false;
        if (*code == key::ret) return true;
        if (*code >= key::f0 && *code < key::f0 + value_keys) {
          const ValueEntry& entry = value_entries[*code - key::f0];
          console.put_text(entry.prompt);
          if (entry.kind == ValueKind::single_line) console.put_text(off_prompt_tail);
          // For the error line, 17 is stored as (17 - 1) x 9 = 144, while a line count of 17 is
          // stored as 17. A 0 is accepted just for single lines.
          const auto value = stored_value(entry, read_number(console));
          if (value) {
            image.set_byte(static_cast<std::uint16_t>(record + entry.at), *value);
            session_.config.config_modified = true;
            console.clear_screen();
            // Leaves the inner loop only, so the page is made again with the new value.
            break;
          }
          console.clear_screen();
          console.show_error_line(invalid_number);
          continue;
        }
        console.clear_screen();
        console.show_error_line(invalid_key_message);
      }
    }
  }

  Session& session_;
};

}  // namespace
}  // namespace display

std::unique_ptr<Editor> make_display_editor(Session& session) {
  return std::make_unique<display::DisplayEditor>(session);
}

}  // namespace qv
