/*
 * Reads and builds the three-byte entries of a key table. entry_count sets the bound within which
 * find_key searches and entry_at may be called.
 */
#include "editors/keyboard/key_table.h"

namespace qv::keyboard {

std::size_t entry_count(std::span<const std::uint8_t> table) {
  std::size_t count = 0;
  while ((count + 1) * entry_size <= table.size()) {
    // The first entry is exempt: 00 03 05 00 holds one entry, for key 0.
    if (count > 0 && table[count * entry_size] == 0x00) break;
    ++count;
  }
  return count;
}

KeyEntry entry_at(std::span<const std::uint8_t> table, std::size_t k) {
  const auto entry = table.subspan(k * entry_size, entry_size);
  // Low byte first: 03 05 is 0x0503, command 1283.
  return {entry[0], static_cast<std::uint16_t>(entry[1] | (entry[2] << 8))};
}

std::optional<std::size_t> find_key(std::span<const std::uint8_t> table, std::uint8_t key) {
  const std::size_t count = entry_count(table);
  for (std::size_t k = 0; k < count; ++k) {
    if (table[k * entry_size] == key) return k;
  }
  return std::nullopt;
}

EntryBytes entry_bytes(std::uint8_t key, std::uint16_t command) {
  return {
      {key, static_cast<std::uint8_t>(command & 0xFF), static_cast<std::uint8_t>(command >> 8)}};
}

}  // namespace qv::keyboard
