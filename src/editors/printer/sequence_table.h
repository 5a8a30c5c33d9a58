#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "console/byte_string.h"
#include "console/console.h"
#include "editors/printer/printer_layout.h"
#include "image/config_image.h"
#include "image/edat_map.h"

namespace qv {
struct Session;
}

namespace qv::printer {

// A model's table as far as it may be read: its size word says how long it is, but never more
// than the room up to that word.
std::span<const std::uint8_t> model_table_bytes(const ConfigImage& image, Model model);

// Sequence k of a table, when its length byte and all its bytes lie inside the table. A table
// restored from a file made elsewhere may end early; the sequences it lacks are not there.
std::optional<CountedPlace> find_sequence(std::span<const std::uint8_t> table, std::size_t k);

// How far a table holds whole sequences: how many of its first count are there, and the offset
// behind the last of them (where the bytes after the table begin).
struct SequenceRun {
  std::size_t found = 0;
  std::size_t end = 0;
};
SequenceRun whole_sequences(std::span<const std::uint8_t> table, std::size_t count);

// The bytes of a sequence found in table, or none for one that is not there.
std::span<const std::uint8_t> sequence_bytes(std::span<const std::uint8_t> table,
                                             const std::optional<CountedPlace>& place);

// Replaces the sequence at place in a sequence area by a counted string (length byte, then the
// bytes). False when the area cannot grow that much; nothing changes then.
bool replace_sequence(Configuration& config, edat::Area area, const CountedPlace& place,
                      std::span<const std::uint8_t> counted);

// Edits the sequence at place, whose bytes the last show_byte_string loaded into the work string,
// with its help text at help_row, and stores the result in its place unless the edit is
// cancelled. Leaves the screen cleared.
void edit_sequence(Session& session, edat::Area area, const CountedPlace& place, int help_row);

// The listing of the first count sequences in two columns, the first eight bytes of each, after
// the title; waits for a key and leaves the screen cleared.
void list_sequences(Console& console, std::string_view title, std::span<const std::uint8_t> table,
                    std::size_t count);

}  // namespace qv::printer
