/*
 * Checks trimming and word splitting against fixed strings, with blank-only and empty input among
 * them.
 */
#include "text/blanks.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

// Blanks are spaces and tabs; a line end, a NUL or any other byte is text.
TEST(Blanks, TrimmingTakesSpacesAndTabsAtTheEndsOnly) {
  struct Case {
    std::string_view text, both, trailing;
  };
  // Both functions run on each row, so the leading blanks of "  two words" must go in one result
  // and stay in the other.
  const Case cases[] = {
      {"", "", ""},
      {"   ", "", ""},
      {" \t ", "", ""},
      {"word", "word", "word"},
      {"  two words \t", "two words", "  two words"},
      {"\tword", "word", "\tword"},
      {"word\r", "word\r", "word\r"},
      {"\nword ", "\nword", "\nword"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trim_blanks(c.text), c.both) << c.text;
    EXPECT_EQ(trim_trailing_blanks(c.text), c.trailing) << c.text;
  }
}

TEST(Blanks, WordsLieBetweenRunsOfBlanks) {
  using Words = std::vector<std::string_view>;
  EXPECT_EQ(blank_separated(""), Words{});
  EXPECT_EQ(blank_separated(" \t "), Words{});
  EXPECT_EQ(blank_separated("0A"), Words{"0A"});
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(blank_separated("\t0A  FF\t 41 "), (Words{"0A", "FF", "41"}));
  // A carriage return does not separate words, so "a\rb" stays whole.
  EXPECT_EQ(blank_separated("a\rb c"), (Words{"a\rb", "c"}));
}

}  // namespace
}  // namespace qv
