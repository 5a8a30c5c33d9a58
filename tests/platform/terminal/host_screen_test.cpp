/*
 * Measures blanks in hand-built rows of host cells and checks how a screen's row and column
 * numbers reach its flat array of cells. No terminal is opened.
 */
#include "platform/terminal/host_screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

std::vector<HostCell> row_of(const char* text) {
  std::vector<HostCell> row;
  for (const char* c = text; *c != '\0'; ++c) {
    HostCell cell;
    cell.code = static_cast<char32_t>(*c);
    row.push_back(cell);
  }
  return row;
}

TEST(HostScreenTest, TheBlankTailOfARowIsFoundWithoutATerminal) {
  EXPECT_EQ(last_non_blank(row_of("     ")), 0);
  EXPECT_EQ(last_non_blank(row_of("ab   ")), 2);
  EXPECT_EQ(last_non_blank(row_of("    z")), 5);
  std::vector<HostCell> reversed_blank = row_of("a    ");
  reversed_blank[3].reverse = true;  // a reverse-video space is no blank
  EXPECT_EQ(last_non_blank(reversed_blank), 4);

  // The result is a count, not a position: from column 1 of "a b c" three cells are not blank,
  // from column 2 only b and c are left.
  EXPECT_EQ(non_blank_from(row_of("a b c"), 1), 3);
  EXPECT_EQ(non_blank_from(row_of("a b c"), 2), 2);
  EXPECT_EQ(non_blank_from(row_of("a b c"), 5), 1);
  EXPECT_EQ(non_blank_from(row_of("a b  "), 4), 0);
}

TEST(HostScreenTest, RowsAndCellsCountFromOne) {
  HostScreen screen;
  screen.rows = 2;
  screen.columns = 3;
  screen.cells.assign(6, blank_host_cell);
  // Cells lie row by row, so this is index (2 - 1) * 3 + (3 - 1) = 5.
  screen.at(2, 3).code = U'x';
  EXPECT_EQ(screen.cells[5].code, U'x');
  EXPECT_EQ(screen.row(2)[2].code, U'x');
  EXPECT_EQ(screen.row(1).size(), 3U);
}

}  // namespace
}  // namespace qv
