/*
 * Decodes the command area of a generated executable and checks its size, order and numbering.
 * read_commands walks the packed records and reports where it stopped; the tests then look at the
 * ends of the list and build maps in both directions, from number to names and from name to
 * number.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "demo_exe/demo_image.h"

namespace qv {
namespace {

// In the area a record is the name, a 0 byte and a 16-bit number, so its length varies with the
// name.
struct CommandRecord {
  std::string name;
  std::uint16_t number;
};

// The records up to the closing empty name; stops at the area's end.
std::vector<CommandRecord> read_commands(std::span<const std::uint8_t> area, std::size_t& end) {
  std::vector<CommandRecord> records;
  std::size_t at = 0;
  while (at < area.size() && area[at] != 0) {
    std::string name;
    while (at < area.size() && area[at] != 0) name.push_back(static_cast<char>(area[at++]));
    // Here the index stands on the 0 behind the name. That byte and the two of the number must
    // fit, or the cut-off record is dropped.
    if (at + 3 > area.size()) break;
    records.push_back({name, test::word_at(area, at + 1)});
    at += 3;
  }
  // After a complete table this is the index of the closing 0, so 2572 for an area of 2573 bytes.
  end = at;
  return records;
}

TEST(DemoExeCommandTable, TwoHundredThirtyNineRecordsFillTheArea) {
  const test::DemoImage image;
  const auto area = image.area(edat::Area::commands);
  ASSERT_EQ(area.size(), 2573u);
  std::size_t end = 0;
  const std::vector<CommandRecord> records = read_commands(area, end);
  EXPECT_EQ(records.size(), 239u);
  EXPECT_EQ(end, area.size() - 1);  // the closing 0 is the area's last byte
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.front().name, "#");
  EXPECT_EQ(records.front().number, 1300);
  EXPECT_EQ(records.back().name, "PRINTFILE");
  EXPECT_EQ(records.back().number, 1700);
}

TEST(DemoExeCommandTable, NamesAndNumbersKeepTheirConventions) {
  const test::DemoImage image;
  std::size_t end = 0;
  const std::vector<CommandRecord> records = read_commands(image.area(edat::Area::commands), end);
  std::map<std::uint16_t, std::vector<std::string>> names_of;
  std::map<std::string, std::uint16_t> number_of;
  for (const CommandRecord& record : records) {
    ASSERT_FALSE(record.name.empty());
    EXPECT_FALSE(record.name[0] >= 'a' && record.name[0] <= 'z') << record.name;
    // Names are appended in table order, so the expected pairs below also fix which spelling comes
    // first.
    names_of[record.number].push_back(record.name);
    number_of[record.name] = record.number;
  }
  // Exactly three numbers have two names; every other number has one.
  std::map<std::uint16_t, std::vector<std::string>> shared;
  for (const auto& [number, names] : names_of) {
    if (names.size() > 1) shared[number] = names;
  }
  EXPECT_EQ(shared, (std::map<std::uint16_t, std::vector<std::string>>{
                        {1558, {"NO PAGE PAUSE", "NOPAGE PAUSE"}},
                        {1571, {"NO PAGE BREAK", "NOPAGE BREAK"}},
                        {1587, {"FIND NEXT PAGE", "PAGE"}}}));
  // The flag commands: 51200 + 64 x value + flag index.
  EXPECT_EQ(number_of["BACKUP"], 51200 + 64 + 31);
  // Flag 31 with value 0 gives 51231; BACKUP, with value 1, is 64 higher at 51295. A name absent
  // from the map would read as 0 and fail the comparison.
  EXPECT_EQ(number_of["NOBACKUP"], 51200 + 31);
  EXPECT_EQ(number_of["INDent"], 1441);
  EXPECT_EQ(number_of["EXPand display"], 1392);
  EXPECT_EQ(number_of["REMOVE ESC SCREEN KEY"], 1388);
  EXPECT_EQ(number_of["SHOW"], 54788);
}

}  // namespace
}  // namespace qv
