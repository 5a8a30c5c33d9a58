#include "text/value_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

using Lines = std::vector<std::string_view>;

// Every '\n' ends a line: an empty value is one empty line, and an empty line at either end,
// or between two, stays, so that joining the lines gives the value back.
TEST(ValueLines, EveryLineEndMakesALineAndJoiningGivesTheValueBack) {
  const std::pair<std::string_view, Lines> cases[] = {
      {"", {""}},
      {"one", {"one"}},
      {"one\ntwo", {"one", "two"}},
      {"one\n", {"one", ""}},
      {"\none", {"", "one"}},
      {"\n", {"", ""}},
      {"one\n\n\ntwo", {"one", "", "", "two"}},
      {" one \n  ", {" one ", "  "}},
  };
  for (const auto& [value, lines] : cases) {
    EXPECT_EQ(value_lines(value), lines) << value;
    const std::vector<std::string> owned(lines.begin(), lines.end());
    EXPECT_EQ(joined_lines(owned), value) << value;
  }
}

TEST(ValueLines, NoLinesJoinToAnEmptyValue) {
  EXPECT_EQ(joined_lines(std::vector<std::string>{}), "");
}

}  // namespace
}  // namespace qv
