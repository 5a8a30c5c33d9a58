/*
 * Finds, reads and changes records of the status command table in place, on spans the caller owns.
 * find_record and table_end walk the area record by record, and the entry functions work on one
 * record through entry_offset. No count is stored anywhere: entry_count finds it from the first
 * type 0, so whatever changes the list must keep that 0 right.
 */
#include "editors/status/status_table.h"

#include <algorithm>

namespace qv::status {

namespace {
// The order is the code: code 1 is the first row, and status_type subtracts 1 to index it.
constexpr std::array<StatusType, type_count> types = {{
    {"Flag           ", "fff"},
    {"Flag Comp      ", "cff"},
    {"Byte           ", "bbb.."},
    {"Word           ", "word "},
    {"Read Byte      ", "rbb.."},
    {"Read Flag      ", "rff"},
    {"Read Flag Comp ", "crf"},
    {"Read Word      ", "rword"},
    {"Byte Char      ", "c"},
}};

std::size_t entry_offset(std::uint16_t k) {
  return entries_offset + static_cast<std::size_t>(k) * entry_length;
}
}  // namespace

std::optional<StatusType> status_type(std::uint8_t code) {
  if (code < 1 || code > type_count) return std::nullopt;
  return types[code - 1];
}

std::optional<std::uint16_t> find_record(std::span<const std::uint8_t> area, std::uint8_t number) {
  // The length is tested before the number is read, so an area without a closing number ends the
  // walk safely within its bounds.
  for (std::size_t at = 0; at + record_length <= area.size() && area[at] != closing_number;
       at += record_length) {
    if (area[at] == number) return static_cast<std::uint16_t>(at);
  }
  return std::nullopt;
}

// In an area of 300 bytes with no closing number this gives 264: two whole records, and the 36
// bytes left are not one.
std::uint16_t table_end(std::span<const std::uint8_t> area) {
  std::size_t at = 0;
  while (at + record_length <= area.size() && area[at] != closing_number) at += record_length;
  return static_cast<std::uint16_t>(at);
}

std::uint16_t entry_count(std::span<const std::uint8_t> record) {
  std::uint16_t k = 0;
  while (k < max_entries && record[entry_offset(k)] != 0) ++k;
  return k;
}

StatusEntry entry_at(std::span<const std::uint8_t> record, std::uint16_t k) {
  const std::size_t at = entry_offset(k);
  return {record[at], record[at + 1], record[at + 2]};
}

// k must be 0 to 9 and is not checked. No ending 0 is written, so an entry added at the end needs
// one already behind it.
void set_entry(std::span<std::uint8_t> record, std::uint16_t k, const StatusEntry& entry) {
  const std::size_t at = entry_offset(k);
  record[at] = entry.type;
  record[at + 1] = entry.position;
  record[at + 2] = entry.variable;
}

void delete_entry(std::span<std::uint8_t> record, std::uint16_t k) {
  const std::uint16_t count = entry_count(record);
  if (k >= count) return;
  // The entries behind, and the 0 that ends the list, as far as the record holds them.
  const std::size_t from = entry_offset(static_cast<std::uint16_t>(k + 1));
  // With three entries, deleting the first copies 104 to 112 down to 101. With ten, the end would
  // be 134 and is cut to 132.
  const std::size_t to = std::min<std::size_t>(entry_offset(count) + entry_length, record_length);
  std::copy(record.begin() + static_cast<long>(from), record.begin() + static_cast<long>(to),
            record.begin() + static_cast<long>(from - entry_length));
  // Needed after a tenth entry, where the byte moved down from 131 may be anything.
  record[entry_offset(static_cast<std::uint16_t>(count - 1))] = 0;
}

Overlay overlay_with_markers(std::span<const std::uint8_t> record) {
  Overlay copy{};
  std::copy_n(record.begin() + overlay_offset, overlay_length, copy.begin());
  const std::uint16_t count = entry_count(record);
  for (std::uint16_t k = 0; k < count; ++k) {
    const StatusEntry entry = entry_at(record, k);
    const auto type = status_type(entry.type);
    // A type without a row has no marker, so its entry leaves the overlay unchanged.
    if (!type) continue;
    // A position from a file may be anything up to 255; the marker stops at the copy's end.
    for (std::size_t i = 0; i < type->marker.size() && entry.position + i < overlay_length; ++i) {
      // Positions count from 0 in the copy: "word " at 13 covers 13 to 17. Where markers overlap,
      // the later entry wins.
      copy[entry.position + i] = static_cast<std::uint8_t>(type->marker[i]);
    }
  }
  return copy;
}

std::array<std::uint8_t, record_length> created_record(std::uint8_t number) {
  // The zero fill also makes the first entry's type 0, which is an empty list.
  std::array<std::uint8_t, record_length> record{};
  record[0] = number;
  std::fill_n(record.begin() + overlay_offset, created_blanks, ' ');
  record[overlay_offset + created_blanks] = line_feed;
  return record;
}

}  // namespace qv::status
