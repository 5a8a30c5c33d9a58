/*
 * Checks the key tables and user key slots of the demo image. Tables consist of three-byte entries
 * that begin with the key code; table_keys collects those codes, and the tests then look at their
 * number, uniqueness and range.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "demo_exe/demo_image.h"

namespace qv {
namespace {

using edat::Area;

// The keys of a KeyTable: the first entry always, later ones up to the key code 0.
std::vector<std::uint8_t> table_keys(std::span<const std::uint8_t> area) {
  std::vector<std::uint8_t> keys;
  for (std::size_t at = 0; at + 3 <= area.size(); at += 3) {
    // A zero in the first entry is a real key code, so it ends the table only from the second
    // entry on.
    if (at > 0 && area[at] == 0x00) break;
    keys.push_back(area[at]);
  }
  return keys;
}

// The codes the key editors refuse to bind.
bool acceptable(std::uint8_t key) {
  return key != 0x09 && key != 0x0A && key != 0x0D && !(key >= 0x20 && key <= 0x7D);
}

TEST(DemoExeKeyTables, DeliveredCountsAndEndBytes) {
  const test::DemoImage image;
  struct Expected {
    Area area;
    std::size_t entries;
    bool starts_with_null;
  };
  for (const Expected& table :
       {Expected{Area::command_keys, 51, true}, Expected{Area::screen_keys, 64, true},
        Expected{Area::esc_screen_keys, 11, false}, Expected{Area::esc_command_keys, 6, false}}) {
    SCOPED_TRACE(static_cast<int>(table.area));
    const auto area = image.area(table.area);
    // The extra byte is the end mark: 51 entries take 3 * 51 + 1 = 154 bytes. table_keys does not
    // take it for an entry, as three bytes no longer fit there.
    ASSERT_EQ(area.size(), 3 * table.entries + 1);
    EXPECT_EQ(area.back(), 0x00);
    const std::vector<std::uint8_t> keys = table_keys(area);
    EXPECT_EQ(keys.size(), table.entries);
    EXPECT_EQ(keys.front() == 0x00, table.starts_with_null);
    // The set drops duplicates, so equal sizes mean that no key is bound twice within a table.
    EXPECT_EQ(std::set<std::uint8_t>(keys.begin(), keys.end()).size(), keys.size());
    for (std::uint8_t key : keys) {
      EXPECT_TRUE(key == 0x00 || acceptable(key)) << int{key};
    }
  }
}

TEST(DemoExeKeyTables, F9IsFreeInTheCommandKeys) {
  const test::DemoImage image;
  const std::vector<std::uint8_t> keys = table_keys(image.area(Area::command_keys));
  EXPECT_EQ(std::set<std::uint8_t>(keys.begin(), keys.end()).count(0x9F), 0u);
}

TEST(DemoExeUserKeys, F0F1AndKeypad1AreUserKeysWithoutValues) {
  const test::DemoImage image;
  std::vector<std::uint8_t> slots = {0x96, 0x96, 0x97, 0x97, 0xB1, 0xB1};
  // Three slot pairs are in use; the other 54 bytes must be zero.
  slots.resize(60, 0x00);
  EXPECT_EQ(image.bytes(0x380, 60), slots);
  const auto values = image.area(Area::user_keys);
  EXPECT_EQ(std::vector<std::uint8_t>(values.begin(), values.end()),
            std::vector<std::uint8_t>{0xFF});
}

}  // namespace
}  // namespace qv
