#include "editors/display/display_fields.h"

#include <string>

#include "editors/display/display_layout.h"
#include "editors/display/display_texts.h"
#include "editors/display/display_values.h"
#include "text/number_text.h"

namespace qv {

namespace {

using namespace display;

// "Main Screen" from "Main Screen\r\n\r\n$".
std::string layout_name(int layout) {
  const std::string_view heading = layout_names[static_cast<std::size_t>(layout)];
  return std::string(heading.substr(0, heading.find('\r')));
}

// "First Line Number" from the page's "F0   XXX   Change First Line Number" line.
std::string value_name(std::size_t k) {
  constexpr std::string_view change = "Change ";
  std::size_t line = 0;
  for (std::size_t i = 0; i < k; ++i) line = page_template.find('\n', line) + 1;
  const std::size_t from = page_template.find(change, line) + change.size();
  return std::string(page_template.substr(from, page_template.find('\r', from) - from));
}

std::string shown_text(std::uint8_t shown) {
  if (shown < lowest_line || shown > highest_line) return "Off";
  return std::to_string(shown);
}

ConfigField value_field(int layout, std::size_t k) {
  const ValueEntry entry = value_entries[k];
  const auto offset = static_cast<std::uint16_t>(record_offset(layout) + entry.at);
  ConfigField field;
  field.name = layout_name(layout) + " " + value_name(k);
  field.offset = offset;
  field.show = [offset, entry](const ConfigImage& image) {
    return shown_text(shown_value(entry, image.byte(offset)));
  };
  field.apply = [offset, entry](Configuration& config,
                                std::string_view text) -> std::optional<std::string> {
    // What the page takes for a number: digits, and 0 for Off where a line may be turned off.
    NumberResult number;
    if (text == "Off") {
      number = {entry.kind == ValueKind::single_line, 0, 0};
    } else {
      const auto value = read_decimal(text, 0xFFFF);
      number = {value.has_value(), static_cast<std::uint16_t>(value.value_or(0)), 0};
    }
    const auto stored = stored_value(entry, number);
    if (!stored) {
      return entry.kind == ValueKind::single_line ? "a line 1 to 25, or Off (0)"
                                                  : "a number 1 to 25";
    }
    config.image.set_byte(offset, *stored);
    config.config_modified = true;
    return std::nullopt;
  };
  return field;
}

}  // namespace

ConfigSection display_fields() {
  ConfigSection section{"display", {}};
  for (int layout = 0; layout < layout_count; ++layout) {
    for (std::size_t k = 0; k < value_entries.size(); ++k) {
      section.fields.push_back(value_field(layout, k));
    }
  }
  return section;
}

}  // namespace qv
