#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// A key table: entries of a key code and a 16-bit command number, back to back, ended by a key
// code 0. The first entry is always an entry, so the key Null can be bound there and nowhere
// else. Tables may come from files made elsewhere: every walk stops at the end of the area, and
// an entry is taken only when all its bytes lie inside it.
namespace qv::keyboard {

inline constexpr std::size_t entry_size = 3;

struct KeyEntry {
  std::uint8_t key = 0;
  std::uint16_t command = 0;
  bool operator==(const KeyEntry&) const = default;
};

// How many entries the table holds, as far as they are sound.
std::size_t entry_count(std::span<const std::uint8_t> table);

// Entry k (below entry_count).
KeyEntry entry_at(std::span<const std::uint8_t> table, std::size_t k);

// The index of the first entry with this key.
std::optional<std::size_t> find_key(std::span<const std::uint8_t> table, std::uint8_t key);

// The three bytes of an entry as the table holds them.
struct EntryBytes {
  std::uint8_t bytes[entry_size];
};
EntryBytes entry_bytes(std::uint8_t key, std::uint16_t command);

// Whether a key may be bound: TAB, LF, CR, the blank and the printable characters up to "}" are
// the word processor's text and are refused.
constexpr bool acceptable_key(std::uint8_t code) {
  return !(code == 0x09 || code == 0x0A || code == 0x0D || (code >= 0x20 && code <= 0x7D));
}

}  // namespace qv::keyboard
