/*
 * Finds, measures, replaces, edits and lists the counted strings of a sequence table. Lookup works
 * on plain byte spans, so the active areas and the fixed model tables share it; only replacement
 * needs the configuration, because it may resize the area. A place is an offset into one state of
 * one table and has to be looked up again after the area changes.
 */
#include "editors/printer/sequence_table.h"

#include <algorithm>

#include "console/common_texts.h"
#include "console/sequence_name_table.h"
#include "editors/printer/printer_texts.h"
#include "image/area_table.h"
#include "shell/session.h"

namespace qv::printer {

namespace {
constexpr int first_list_row = 3;
constexpr int second_column = 41;
constexpr std::string_view number_separator = ": $";
}  // namespace

// For the dumb model the room is 0x15D9 - 0x15BC = 29 bytes: a size word of 40 would be cut to 29,
// while a smaller one is taken as it is.
std::span<const std::uint8_t> model_table_bytes(const ConfigImage& image, Model model) {
  const ModelTable& table = model_table(model);
  const std::uint16_t size = std::min(image.word(table.size_word), table.room());
  return image.edat_span(table.table, size);
}

std::optional<CountedPlace> find_sequence(std::span<const std::uint8_t> table, std::size_t k) {
  return nth_counted_string(table, k);
}

// Stops at the first sequence that does not fit. {1, 65, 0, 5, 7} gives found 2 and end 3: the
// third length asks for five bytes and one is left. An empty table gives 0 and 0.
SequenceRun whole_sequences(std::span<const std::uint8_t> table, std::size_t count) {
  SequenceRun run;
  for (; run.found < count; ++run.found) {
    const auto place = find_sequence(table, run.found);
    if (!place) break;
    run.end = place->offset + place->length;
  }
  return run;
}

// The place must come from this same table, as its offset and length are used without another
// check.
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
  // Both sizes include the length byte: three bytes replaced by five means 4 out and 6 in, so the
  // area grows by 2.
  return replace_bytes(config, static_cast<std::uint16_t>(1 + place.length), at,
                       static_cast<std::uint16_t>(counted.size()), counted);
}

void edit_sequence(Session& session, edat::Area area, const CountedPlace& place, int help_row) {
  Console& console = session.console;
  // A longer sequence can only come from a restored file: the editor holds its first 100 bytes
  // and stops at once at its limit, and those 100 are what is stored.
  session.work.work_length = std::min<std::uint16_t>(place.length, WorkString::capacity);
  if (edit_byte_string(console, session.work, help_row, sequence_name_table()) ==
      EditResult::cancelled) {
    console.clear_screen();
    return;
  }
  const bool stored = replace_sequence(session.config, area, place, session.work.counted_string());
  console.clear_screen();
  // Comes after the clear, which would otherwise wipe the message.
  if (!stored) console.show_error_line(no_room_message);
}

void list_sequences(Console& console, std::string_view title, std::span<const std::uint8_t> table,
                    std::size_t count) {
  console.clear_screen();
  console.put_text(title);
  // Rounded up, so an odd count puts the extra entry on the left: of 29, numbers 0 to 14 stand
  // left and 15 to 28 right.
  const std::size_t half = (count + 1) / 2;
  for (std::size_t k = 0; k < count; ++k) {
    const bool left = k < half;
    console.move_cursor(static_cast<int>(left ? k : k - half) + first_list_row,
                        left ? 1 : second_column);
    console.put_char(k < 10 ? ' ' : static_cast<std::uint8_t>('0' + k / 10 % 10));
    console.put_char(static_cast<std::uint8_t>('0' + k % 10));
    console.put_text(number_separator);
    // A sequence the table lacks gives no bytes and so looks like an empty one: its number with
    // nothing behind it.
    const auto bytes = sequence_bytes(table, find_sequence(table, k));
    for (const std::uint8_t b : bytes.first(std::min(bytes.size(), listed_bytes))) {
      put_byte_name(console, sequence_name_table(), b);
    }
  }
  // The last entry written is in the right column, which for an odd count ends one row above the
  // left one; three new lines get the prompt below both.
  for (int i = 0; i < 3; ++i) console.new_line();
  console.put_text(push_any_key);
  console.wait_key();
  console.clear_screen();
}

}  // namespace qv::printer
