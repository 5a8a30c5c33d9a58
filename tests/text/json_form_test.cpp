#include "text/json_form.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qv {
namespace {

using Members = std::optional<std::vector<std::string>>;

// Shapes as the key tables and the command table declare theirs.
const RecordShape key_shape = {
    {{"key", false, 8}, {"command", true, -5}}, 0, {"Bytes After The Keys"}};
const RecordShape command_shape = {{{"number", true, -5}, {"name"}}, 1, {}};

// A record line splits into its members, its rest keeping its inner blanks, and the members
// join back into that very line; a line of another form is no record.
TEST(RecordShape, ARecordLineSplitsIntoItsMembersAndJoinsBackAsTheDumpWroteIt) {
  struct Case {
    const RecordShape* shape;
    std::string line;
    Members members;
  };
  const Case cases[] = {
      {&key_shape, "CTRL-A   1283", {{"CTRL-A", "1283"}}},
      {&key_shape, "Null     1290", {{"Null", "1290"}}},
      {&key_shape, "Key 1       0", {{"Key 1", "0"}}},
      {&key_shape, "LONGKEYNAME 65535", {{"LONGKEYNAME", "65535"}}},
      {&command_shape, " 1300 #", {{"1300", "#"}}},
      {&command_shape, "65535 EXPand  display", {{"65535", "EXPand  display"}}},
      // Notes, numbers that would not print again as they stand, too few words.
      {&key_shape, "Bytes After The Keys: 00 41", std::nullopt},
      {&key_shape, "CTRL-A   01283", std::nullopt},
      {&key_shape, "CTRL-A   12x", std::nullopt},
      {&key_shape, "1283", std::nullopt},
      {&command_shape, " 1300", std::nullopt},
      {&command_shape, "", std::nullopt},
      {&command_shape, "QUIT 1300", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Members members = split_record(*c.shape, c.line);
    EXPECT_EQ(members, c.members);
    if (members) {
      EXPECT_EQ(joined_record(*c.shape, *members), c.line);
    }
  }
}

TEST(RecordShape, OnlyPlainDecimalDigitsAreNumbers) {
  for (const char* text : {"0", "7", "65535", "999999999999999999"}) {
    EXPECT_TRUE(is_plain_number(text)) << text;
  }
  for (const char* text :
       {"", "07", "-1", "1.5", " 1", "1e3", "Off", "05 Hex", "1000000000000000000"}) {
    EXPECT_FALSE(is_plain_number(text)) << text;
  }
}

}  // namespace
}  // namespace qv
