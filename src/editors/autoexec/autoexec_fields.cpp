/*
 * Shows the macro in the image's autoexec area as lines of text and stores edited text back,
 * beside an on/off field for the external autoexec. Showing skips the prefix and splits the rest
 * at CR LF. Storing parses every line first, then puts the old prefix in front and hands the whole
 * contents to put_area. The word "None" stands for an absent macro both ways.
 */
#include "editors/autoexec/autoexec_fields.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "editors/autoexec/autoexec_area.h"
#include "editors/autoexec/autoexec_texts.h"
#include "image/area_table.h"
#include "text/byte_text.h"
#include "text/menu_words.h"
#include "text/no_room.h"
#include "text/value_lines.h"
#include "text/value_text.h"

namespace qv {

namespace {

using namespace autoexec;

// The menus' words when there is no internal autoexec.
constexpr std::string_view none = "None";
constexpr std::string_view line_end = "\r\n";

std::span<const std::uint8_t> macro_bytes(const ConfigImage& image) {
  const auto area = area_bytes(image, edat::Area::autoexec);
  // An area no longer than its prefix holds no macro and gives an empty span, as subspan must not
  // start past the end.
  return area.size() > prefix_length ? area.subspan(prefix_length) : area.first(0);
}

// One line of text per line of the macro; CR LF lies between two lines.
std::string macro_text(std::span<const std::uint8_t> macro) {
  if (macro.empty()) return std::string(none);
  std::vector<std::string> lines;
  const auto end = macro.end();
  // The piece behind the last CR LF is pushed before the loop ends, so a macro "A" CR LF gives two
  // lines, "A" and an empty one.
  for (auto line = macro.begin();;) {
    const auto next = std::search(line, end, line_end.begin(), line_end.end());
    lines.push_back(bytes_as_text({line, next}, TextEnds::guarded));
    if (next == end) break;
    line = next + static_cast<long>(line_end.size());
  }
  std::string text = joined_lines(lines);
  // A macro that reads "None" is no absent one.
  if (text == none) text.replace(0, 1, "<N>");
  return text;
}

ConfigField macro_field() {
  ConfigField field = area_field(
      menu_words(menu_absent_searching, 0, "Use "), edat::Area::autoexec,
      [](const ConfigImage& image) { return macro_text(macro_bytes(image)); },
      [](Configuration& config, std::string_view text) -> std::optional<std::string> {
        const auto area = area_bytes(std::as_const(config.image), edat::Area::autoexec);
        std::vector<std::uint8_t> contents;
        // For "None" the contents stay empty, so the prefix alone is stored, which macro_bytes
        // reads as no macro.
        if (text != none) {
          const std::vector<std::string_view> lines = value_lines(text);
          for (std::size_t k = 0; k < lines.size(); ++k) {
            const BytesFromText line = bytes_from_text(lines[k]);
            if (line.expected) return on_value_line(k + 1, lines[k], *line.expected);
            // The separator goes in front of each line but the first: three lines get two, none at
            // the end.
            if (k != 0) contents.insert(contents.end(), line_end.begin(), line_end.end());
            contents.insert(contents.end(), line.bytes.begin(), line.bytes.end());
          }
        }
        // The insert below copies prefix_length bytes from the area, so a shorter one is refused,
        // even for "None".
        if (area.size() < prefix_length) {
          return "None: this autoexec area is shorter than the 52 bytes in front of a macro";
        }
        // The bytes in front of the macro stay as they are.
        contents.insert(contents.begin(), area.begin(), area.begin() + prefix_length);
        return put_area(config, edat::Area::autoexec, contents);
      });
  field.area_from = prefix_length;
  field.json.form = JsonForm::lines;
  return field;
}

}  // namespace

ConfigSection autoexec_fields() {
  return {"autoexec",
          {macro_field(),
           on_off_field(menu_words(menu_absent_searching, 1, "F1     "), inhibit_external_offset)}};
}

}  // namespace qv
