/*
 * Turns font areas into bytes and target addresses, fills numbers into message texts, and reads
 * font buffer numbers for the font editors. Asking for a number builds on reading one and adds the
 * refusal on screen.
 */
#include "editors/fonts/font_context.h"

#include <vector>

#include "console/numbers.h"
#include "image/area_table.h"

namespace qv::fonts {

std::span<std::uint8_t> FontContext::area(edat::Area a) {
  return area_bytes(image(), a);
}

TargetAddr FontContext::area_addr(edat::Area a, std::size_t offset) {
  return area_start(image(), a) + static_cast<std::uint16_t>(offset);
}

std::string with_numbers(std::string_view text, std::initializer_list<std::uint16_t> values) {
  std::string filled(text);
  std::vector<std::size_t> at;
  // Offsets are all looked up in the unfilled text, before digits overwrite the first field and
  // change what a search would find.
  for (std::size_t k = 0; k < values.size(); ++k) at.push_back(field_offset(text, k));
  std::size_t k = 0;
  for (const std::uint16_t value : values) {
    format_left_nul(value, filled.data() + at[k++]);
  }
  return filled;
}

std::optional<std::uint8_t> read_buffer_number(Console& console) {
  const NumberResult number = read_number(console);
  // The range is checked before the cast: 257 narrowed to a byte would pass as buffer 1.
  if (!number.ok || number.value == 0 || number.value > highest_buffer) return std::nullopt;
  return static_cast<std::uint8_t>(number.value);
}

std::optional<std::uint8_t> ask_buffer_number(Console& console, std::string_view prompt,
                                              std::string_view refusal) {
  console.put_text(prompt);
  const auto number = read_buffer_number(console);
  if (!number) {
    console.clear_screen();
    console.show_error_line(refusal);
  }
  return number;
}

}  // namespace qv::fonts
