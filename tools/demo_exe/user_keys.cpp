#include <array>
#include <cstddef>
#include <cstdint>

#include "demo_exe/edat_contents.h"
#include "demo_exe/edat_writer.h"

namespace qv::demo {
namespace {

constexpr std::size_t user_key_slots_offset = 0x380;
constexpr std::size_t user_key_slots = 30;

// F0, F1 and the keypad's "1" are user keys; the other slots are free.
constexpr std::array<std::uint8_t, 3> delivered_user_keys = {0x96, 0x97, 0xB1};

}  // namespace

void write_user_key_slots(std::span<std::uint8_t> edat) {
  for (std::size_t slot = 0; slot < user_key_slots; ++slot) {
    std::uint8_t key = slot < delivered_user_keys.size() ? delivered_user_keys[slot] : 0;
    put_byte(edat, user_key_slots_offset + 2 * slot, key);
    put_byte(edat, user_key_slots_offset + 2 * slot + 1, key);
  }
}

// No user key has a default value: only the end mark.
Bytes user_key_values_area() {
  return Bytes{0xFF};
}

}  // namespace qv::demo
