/*
 * Finds slots and default-value records in raw byte spans; both record searches go through
 * walk_values, so neither reads past the byte where that walk stops.
 */
#include "editors/keyboard/user_keys.h"

namespace qv::keyboard {

std::optional<std::size_t> slot_of(std::span<const std::uint8_t> list, std::uint8_t key) {
  // A shorter list ends the search early, and a lone last byte still counts as a key code.
  for (std::size_t i = 0; i < user_key_slots && 2 * i < list.size(); ++i) {
    if (list[2 * i] == key) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> free_slot(std::span<const std::uint8_t> list) {
  return slot_of(list, 0x00);
}

std::optional<ValueRecord> find_value(std::span<const std::uint8_t> values, std::size_t slot) {
  std::optional<ValueRecord> found;
  walk_values(values, [&](const ValueRecord& record, std::uint8_t index) {
    if (index != slot) return false;
    found = record;
    return true;
  });
  return found;
}

std::size_t values_end(std::span<const std::uint8_t> values) {
  return walk_values(values, [](const ValueRecord&, std::uint8_t) { return false; });
}

}  // namespace qv::keyboard
