#include "editors/numeric/numeric_fields.h"

#include <array>
#include <map>
#include <span>
#include <string>

#include "editors/numeric/numeric_texts.h"
#include "editors/numeric/parameter_page.h"
#include "text/key_name_text.h"
#include "text/number_text.h"

namespace qv {

namespace {

using namespace numeric;

std::string_view kind_word(FieldKind kind) {
  switch (kind) {
    case FieldKind::character:
      return "Character";
    case FieldKind::byte:
      return "Byte";
    case FieldKind::word:
      return "Word";
  }
  return {};
}

// What the number entry of a byte or word page reads: decimal digits and nothing else. Unlike
// the entry, which wraps at 16 bits, the text refuses a number it cannot hold.
NumberResult number_of(std::string_view text) {
  const auto value = read_decimal(text, 0xFFFF);
  return {value.has_value(), static_cast<std::uint16_t>(value.value_or(0)),
          value ? std::uint16_t{0} : number_invalid};
}

ConfigField parameter_field(std::string name, const ParameterPage& page, std::size_t k) {
  ConfigField field;
  field.name = std::move(name);
  field.offset = field_offset_of(page, k);
  field.length = page.kind == FieldKind::word ? 2 : 1;
  if (page.kind != FieldKind::character) field.json.form = JsonForm::number;
  field.show = [&page, k](const ConfigImage& image) {
    const std::uint16_t value = field_value(image, page, k);
    if (page.kind == FieldKind::character) return key_text(static_cast<std::uint8_t>(value));
    return std::to_string(value);
  };
  field.apply = [&page, k](Configuration& config,
                           std::string_view text) -> std::optional<std::string> {
    std::optional<std::uint16_t> value;
    if (page.kind == FieldKind::character) {
      // The page takes any key, and any code as ESC and two hexadecimal digits.
      value = key_of_text(text);
      if (!value) {
        return "a key name as the page shows it (as \"CTRL-U\", \"^\" or \"Blank\"), or two "
               "hexadecimal digits and \" Hex\" (as \"D0 Hex\")";
      }
    } else {
      value = accepted_number(page.kind, number_of(text));
      if (!value) {
        return page.kind == FieldKind::byte ? "a number 0 to " + std::to_string(byte_limit)
                                            : std::string("a number 0 to 65535");
      }
    }
    set_field_value(config.image, page, k, *value);
    config.config_modified = true;
    return std::nullopt;
  };
  return field;
}

}  // namespace

ConfigSection numeric_fields() {
  // In the order of the menu and its pages.
  const std::array<std::span<const ParameterPage>, 3> editors = {character_pages, byte_pages,
                                                                 word_pages};
  std::map<std::string_view, int> uses;
  for (const auto pages : editors) {
    for (const ParameterPage& page : pages) {
      for (const std::string_view name : page.names) ++uses[name];
    }
  }
  ConfigSection section{"numeric", {}};
  for (const auto pages : editors) {
    for (const ParameterPage& page : pages) {
      for (std::size_t k = 0; k < page.names.size(); ++k) {
        std::string name(page.names[k]);
        if (uses[page.names[k]] > 1) {
          name += " (";
          name += kind_word(page.kind);
          name += ")";
        }
        section.fields.push_back(parameter_field(std::move(name), page, k));
      }
    }
  }
  // The bytes the byte file carries behind the last byte parameter, which no page shows.
  const ParameterPage& last = byte_pages.back();
  const auto shown_end =
      static_cast<std::uint16_t>(field_offset_of(last, last.names.size() - 1) + 1);
  section.owned_unshown.push_back(
      {shown_end, static_cast<std::uint16_t>(byte_file_offset + byte_file_length - shown_end)});
  return section;
}

}  // namespace qv
