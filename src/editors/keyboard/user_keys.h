#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The user keys: 30 slots at a fixed place in EDAT, each a key code (0 for a free slot) and a
// copy of it, and in variable area 12 the default values, records of a slot index, a length and
// that many key codes, ended by the mark 0xFF. The values may come from a file made elsewhere:
// the walk takes a record only when all its bytes lie inside the area, and stops at the first
// that does not, as it stops at the end mark.
namespace qv::keyboard {

inline constexpr std::uint16_t user_key_list_offset = 0x380;
inline constexpr std::size_t user_key_slots = 30;
inline constexpr std::uint16_t user_key_list_length = 2 * user_key_slots;
inline constexpr std::uint8_t values_end_mark = 0xFF;
// The most key codes this program writes into one value.
inline constexpr std::size_t value_capacity = 100;

// The slot holding this key, or the lowest free slot.
std::optional<std::size_t> slot_of(std::span<const std::uint8_t> list, std::uint8_t key);
std::optional<std::size_t> free_slot(std::span<const std::uint8_t> list);

struct ValueRecord {
  std::size_t offset = 0;  // of its slot byte, from the area's first byte
  std::uint8_t length = 0;
  std::size_t size() const { return 2 + std::size_t{length}; }
};

// Calls visit(record, its slot index) for each sound record until it returns true or the records
// end; gives the offset where the walk stopped: the end mark, or the first byte it cannot take.
template <typename Visit>
std::size_t walk_values(std::span<const std::uint8_t> values, Visit visit) {
  std::size_t at = 0;
  while (at + 2 <= values.size() && values[at] != values_end_mark) {
    const ValueRecord record{at, values[at + 1]};
    if (at + record.size() > values.size()) break;
    if (visit(record, values[at])) break;
    at += record.size();
  }
  return at;
}

// The first record of the slot.
std::optional<ValueRecord> find_value(std::span<const std::uint8_t> values, std::size_t slot);
// Where the walk over the records ends: the end mark, or the first byte it cannot take.
std::size_t values_end(std::span<const std::uint8_t> values);

}  // namespace qv::keyboard
