#include "text/line_matching.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

using Lines = std::vector<int>;
using Matches = std::vector<MatchedLine>;

TEST(LineMatching, TheLinesOfALongestCommonSubsequenceInOrder) {
  struct Case {
    Lines left, right;
    Matches matched;
  };
  const Case cases[] = {
      {{}, {}, {}},
      {{1, 2}, {}, {}},
      {{}, {1, 2}, {}},
      {{1, 2, 3}, {1, 2, 3}, {{0, 0}, {1, 1}, {2, 2}}},
      {{1, 2, 3}, {4, 5}, {}},
      // One line changed, one taken out, two put in: the equal ends match line for line.
      {{1, 2, 3, 4}, {1, 9, 3, 4}, {{0, 0}, {2, 2}, {3, 3}}},
      {{1, 2, 3, 4}, {1, 3, 4}, {{0, 0}, {2, 1}, {3, 2}}},
      {{1, 3}, {1, 2, 3, 4}, {{0, 0}, {1, 2}}},
      // A line found only past several on the other side.
      {{5}, {2, 2, 5, 2}, {{0, 2}}},
      {{2, 2, 5, 2}, {5}, {{2, 0}}},
      {{1, 2, 3, 3}, {3, 3, 1}, {{2, 0}, {3, 1}}},
      // Between the ends the longest subsequence, not the first equal pair: 5 7 8 rather than 6.
      {{0, 6, 5, 7, 8, 0}, {0, 5, 7, 8, 6, 0}, {{0, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 5}}},
      // Of two as long, the one that passes over the left line first.
      {{1, 2, 3}, {3, 2, 1}, {{2, 0}}},
      {{1, 2}, {2, 1}, {{1, 0}}},
      // Repeated lines: the ends take the equal runs, the middle what is left.
      {{7, 7, 7}, {7, 7}, {{0, 0}, {1, 1}}},
      {{1, 7, 1}, {7, 1, 7}, {{1, 0}, {2, 1}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matched_lines(c.left, c.right), c.matched)
        << ::testing::PrintToString(c.left) << " " << ::testing::PrintToString(c.right);
  }
}

TEST(LineMatching, LinesOfAnyKindThatCompare) {
  const std::vector<std::string> left = {"a", "b", "c"};
  const std::vector<std::string> right = {"b", "c", "d"};
  EXPECT_EQ(matched_lines(left, right), (Matches{{1, 0}, {2, 1}}));
}

// Middles of exactly as many cells as the cap are matched; one line more and they are left
// unmatched, while the equal ends still are.
TEST(LineMatching, TheCapOnTheTableOfTheMiddles) {
  Lines left;
  for (int v = 1; v <= 2000; ++v) left.push_back(v);
  Lines right = {0};
  for (int v = 1; v <= 1998; ++v) right.push_back(v);
  right.push_back(-1);
  ASSERT_EQ(left.size() * right.size(), line_matching_cells);
  const Matches at_the_cap = matched_lines(left, right);
  ASSERT_EQ(at_the_cap.size(), 1998U);
  EXPECT_EQ(at_the_cap.front(), (MatchedLine{0, 1}));
  EXPECT_EQ(at_the_cap.back(), (MatchedLine{1997, 1998}));

  right.push_back(-2);
  EXPECT_TRUE(matched_lines(left, right).empty());
  // Equal ends around the same middles are matched before the cap is counted.
  left.insert(left.begin(), 5000);
  right.insert(right.begin(), 5000);
  left.push_back(6000);
  right.push_back(6000);
  EXPECT_EQ(matched_lines(left, right), (Matches{{0, 0}, {left.size() - 1, right.size() - 1}}));
}

}  // namespace
}  // namespace qv
