#include "editors/autoexec/autoexec_fields.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/common_texts.h"
#include "editors/autoexec/autoexec_area.h"
#include "editors/autoexec/autoexec_texts.h"
#include "image/area_table.h"
#include "text/byte_text.h"
#include "text/menu_words.h"

namespace qv {

namespace {

using namespace autoexec;

// The menus' words when there is no internal autoexec.
constexpr std::string_view none = "None";
constexpr std::string_view line_end = "\r\n";

std::span<const std::uint8_t> macro_bytes(const ConfigImage& image) {
  const auto area = area_bytes(image, edat::Area::autoexec);
  return area.size() > prefix_length ? area.subspan(prefix_length) : area.first(0);
}

// One line of text per line of the macro; CR LF lies between two lines.
std::string macro_text(std::span<const std::uint8_t> macro) {
  if (macro.empty()) return std::string(none);
  std::string text;
  const auto end = macro.end();
  for (auto line = macro.begin();;) {
    const auto next = std::search(line, end, line_end.begin(), line_end.end());
    text += bytes_as_text({line, next}, TextEnds::guarded);
    if (next == end) break;
    text += '\n';
    line = next + static_cast<long>(line_end.size());
  }
  // A macro that reads "None" is no absent one.
  if (text == none) text.replace(0, 1, "<N>");
  return text;
}

ConfigField macro_field() {
  ConfigField field = area_field(
      menu_words(menu_absent_searching, 0, "Use "), edat::Area::autoexec,
      [](const ConfigImage& image) { return macro_text(macro_bytes(image)); },
      [](Configuration& config, std::string_view text) -> std::optional<std::string> {
        std::vector<std::uint8_t> macro;
        if (text != none) {
          for (std::size_t at = 0, number = 1; at <= text.size(); ++number) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            const BytesFromText line = bytes_from_text(text.substr(at, end - at));
            if (line.expected) {
              return "None, or the macro's lines (in its line " + std::to_string(number) + ": " +
                     *line.expected + ")";
            }
            if (at != 0) macro.insert(macro.end(), line_end.begin(), line_end.end());
            macro.insert(macro.end(), line.bytes.begin(), line.bytes.end());
            at = end + 1;
          }
        }
        const std::uint16_t area = area_length(config.image, edat::Area::autoexec);
        if (area < prefix_length) {
          return "None: this autoexec area is shorter than the 52 bytes in front of a macro";
        }
        const auto current = static_cast<std::uint16_t>(area - prefix_length);
        const TargetAddr start = area_start(config.image, edat::Area::autoexec) + prefix_length;
        if (macro.size() > 0xFFFF ||
            !replace_bytes(config, current, start, static_cast<std::uint16_t>(macro.size()),
                           macro)) {
          std::string_view message = no_room_message;
          message = message.substr(1, message.find('\r') - 1);
          return "a macro that fits into the room QV.EXE has (" + std::string(message) + ")";
        }
        return std::nullopt;
      });
  field.area_from = prefix_length;
  return field;
}

}  // namespace

ConfigSection autoexec_fields() {
  return {"autoexec",
          {macro_field(),
           on_off_field(menu_words(menu_absent_searching, 1, "F1     "), inhibit_external_offset)}};
}

}  // namespace qv
