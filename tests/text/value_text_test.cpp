/*
 * Checks that the quoted line loses its trailing blanks but keeps its leading one.
 */
#include "text/value_text.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(ValueLines, ARefusalNamesTheLineWithoutItsTrailingBlanks) {
  EXPECT_EQ(on_value_line(3, " 1301 quit  ", "a name"), "on value line 3 (\" 1301 quit\"), a name");
}

}  // namespace
}  // namespace qv
