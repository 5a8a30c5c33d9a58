#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "console/numbers.h"
#include "editors/numeric/numeric_texts.h"
#include "image/config_image.h"

namespace qv::numeric {

// Where field k of a page lies in EDAT.
std::uint16_t field_offset_of(const ParameterPage& page, std::size_t k);

// The field's value: a character or byte, or a 16-bit word.
std::uint16_t field_value(const ConfigImage& image, const ParameterPage& page, std::size_t k);
void set_field_value(ConfigImage& image, const ParameterPage& page, std::size_t k,
                     std::uint16_t value);

inline constexpr std::uint16_t byte_limit = 255;

// What a number entered on a byte or word page stores, or nothing when the page refuses it with
// "Invalid Value": no number, or above 255 on a byte page. A word takes any 16-bit value.
constexpr std::optional<std::uint16_t> accepted_number(FieldKind kind, const NumberResult& number) {
  if (!number.ok || (kind == FieldKind::byte && number.value > byte_limit)) return std::nullopt;
  return number.value;
}

// The page as it is written: a line per field with its key, its value (a key name on character
// pages, right-aligned digits on the others) and its name, then the trailer.
std::string page_text(const ConfigImage& image, const ParameterPage& page);

// Line k from its name on, CR LF included.
std::string name_line(const ParameterPage& page, std::size_t k);

}  // namespace qv::numeric
