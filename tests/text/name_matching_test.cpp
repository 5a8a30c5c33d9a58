#include "text/name_matching.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace qv {
namespace {

TEST(NameMatching, SameLettersIgnoresTheCaseOfAsciiLettersOnly) {
  EXPECT_TRUE(same_letters("Tab Character Display", "tAB cHARACTER dISPLAY"));
  EXPECT_TRUE(same_letters("", ""));
  EXPECT_FALSE(same_letters("IC", "IC "));
  EXPECT_FALSE(same_letters("\xC3\xA9", "\xC3\x89"));  // é and É: not ASCII
  EXPECT_FALSE(same_letters("[", "{"));                // 0x5B and 0x7B differ by the case bit
}

TEST(NameMatching, DistanceCountsEditsAndStopsPastItsBound) {
  struct Case {
    std::string_view a, b;
    std::size_t most, distance;
  };
  const Case cases[] = {
      {"", "", 3, 0},
      {"colour", "COLOURS", 3, 1},
      {"Charcter", "Character", 3, 1},
      {"kitten", "sitting", 5, 3},
      {"kitten", "sitting", 2, 3},  // past the bound: most + 1
      {"ab", "ba", 3, 2},
      {"", "abcdef", 2, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(name_distance(c.a, c.b, c.most), c.distance) << c.a << " / " << c.b;
    EXPECT_EQ(name_distance(c.b, c.a, c.most), c.distance) << c.b << " / " << c.a;
  }
  // A line of a megabyte is not weighed letter by letter against a short name.
  EXPECT_EQ(name_distance(std::string(1 << 20, 'x'), "IC", 1), 2U);
}

TEST(NameMatching, ClosestIsTheNearestWithinAQuarterOfItsLength) {
  const std::array<std::string_view, 4> names = {"IC", "Quiet", "Status Color", "Status Colour"};
  EXPECT_EQ(closest_name("ID", names), 0U);
  EXPECT_EQ(closest_name("quite", names), std::nullopt);  // two edits; Quiet allows one
  EXPECT_EQ(closest_name("Quiett", names), 1U);
  EXPECT_EQ(closest_name("Status Colr", names), 2U);   // the nearer
  EXPECT_EQ(closest_name("Status Colou", names), 2U);  // a tie: the first
  EXPECT_EQ(closest_name("Stat", names), std::nullopt);
  EXPECT_EQ(closest_name("", names), std::nullopt);
  EXPECT_EQ(closest_name("IC", {}), std::nullopt);
}

}  // namespace
}  // namespace qv
