#include "editors/printer/sequence_table.h"

#include <algorithm>

#include "console/sequence_name_table.h"
#include "editors/printer/printer_texts.h"
#include "shell/image/area_table.h"

namespace qv::printer {

namespace {
constexpr int first_list_row = 3;
constexpr int second_column = 41;
constexpr std::string_view number_separator = ": $";
}  // namespace

std::span<const std::uint8_t> model_table_bytes(const ConfigImage& image, Model model) {
  const ModelTable& table = model_table(model);
  const std::uint16_t size = std::min(image.word(table.size_word), table.room());
  return image.edat_span(table.table, size);
}

std::optional<CountedPlace> find_sequence(std::span<const std::uint8_t> table, std::size_t k) {
  return nth_counted_string(table, k);
}

std::span<const std::uint8_t> sequence_bytes(std::span<const std::uint8_t> table,
                                             const std::optional<CountedPlace>& place) {
  if (!place) return {};
  return table.subspan(place->offset, place->length);
}

bool replace_sequence(Configuration& config, edat::Area area, const CountedPlace& place,
                      std::span<const std::uint8_t> counted) {
  // The sequence's length byte stands just before its first byte.
  const TargetAddr at =
      area_start(config.image, area) + static_cast<std::uint16_t>(place.offset - 1);
  return replace_bytes(config, static_cast<std::uint16_t>(1 + place.length), at,
                       static_cast<std::uint16_t>(counted.size()), counted);
}

void list_sequences(Console& console, std::string_view title, std::span<const std::uint8_t> table,
                    std::size_t count) {
  console.clear_screen();
  console.put_text(title);
  const std::size_t half = (count + 1) / 2;
  for (std::size_t k = 0; k < count; ++k) {
    const bool left = k < half;
    console.move_cursor(static_cast<int>(left ? k : k - half) + first_list_row,
                        left ? 1 : second_column);
    console.put_char(k < 10 ? ' ' : static_cast<std::uint8_t>('0' + k / 10 % 10));
    console.put_char(static_cast<std::uint8_t>('0' + k % 10));
    console.put_text(number_separator);
    const auto bytes = sequence_bytes(table, find_sequence(table, k));
    for (const std::uint8_t b : bytes.first(std::min(bytes.size(), listed_bytes))) {
      put_byte_name(console, sequence_name_table(), b);
    }
  }
  for (int i = 0; i < 3; ++i) console.new_line();
  console.put_text(push_any_key);
  console.wait_key();
  console.clear_screen();
}

}  // namespace qv::printer
