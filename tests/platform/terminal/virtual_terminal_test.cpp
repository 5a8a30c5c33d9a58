/*
 * Feeds byte strings to a VirtualTerminal and checks the resulting text, attributes, cursor, modes
 * and changed rows, and, where a DisplayMemory is attached, its pixels. Table-driven cases first
 * put the cursor on a known cell, then feed the sequence under test and compare with the expected
 * outcome. The later tests follow longer sequences step by step, so their checks depend on what
 * was fed before. The last test sends random streams through both ways of feeding and demands
 * equal results. Terminal rows and columns count from 1, while display lines and byte columns
 * count from 0.
 */
#include "platform/terminal/virtual_terminal.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {
namespace {

// The cast keeps bytes from 0x80 up in the range 0x80 to 0xFF where char is signed. The length
// comes from the view, so a NUL byte gets through if the caller passes a std::string built with an
// explicit length; a bare literal would end at it.
void feed(VirtualTerminal& vt, std::string_view bytes) {
  for (const char c : bytes) vt.feed(static_cast<std::uint8_t>(c));
}

// ESC Y with the terminal's bias of 0x1F on rows and columns counted from 1.
std::string go(int row, int column) {
  // Row 5 becomes 0x24 '$' and column 10 becomes 0x29 ')'; row 25 is '8' and column 80 is 'o'. The
  // literal ESC Y sequences in the tables below use the same arithmetic.
  return {'\033', 'Y', static_cast<char>(0x1F + row), static_cast<char>(0x1F + column)};
}

struct Position {
  int row;
  int column;
  bool operator==(const Position&) const = default;
};

Position cursor(const VirtualTerminal& vt) {
  return {vt.cursor_row(), vt.cursor_column()};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Position. Without it a failed comparison would print the raw bytes of the struct.
void PrintTo(const Position& p, std::ostream* os) {
  *os << "(" << p.row << "," << p.column << ")";
}

// Works for any case struct with a `name` member. GoogleTest accepts only letters, digits and
// underscores here, and the names within one suite must differ.
template <typename Case>
std::string case_name(const testing::TestParamInfo<Case>& tested) {
  return tested.param.name;
}

struct MotionCase {
  const char* name;
  // A std::string rather than a pointer, because the pad-byte case contains a NUL and gives its
  // length of 6 explicitly.
  std::string bytes;  // fed after the cursor was put on row 5, column 10
  Position expected;
};

class CursorMotion : public testing::TestWithParam<MotionCase> {};

TEST_P(CursorMotion, LandsWhereTheTerminalPutsIt) {
  VirtualTerminal vt;
  // A case that starts with its own ESC Y still shows the effect of this start: where the row is
  // refused, row 5 remains in the expected position.
  feed(vt, go(5, 10) + GetParam().bytes);
  EXPECT_EQ(cursor(vt), GetParam().expected);
}

// Rows and columns out of range are treated differently: '9' asks for row 26 and the row stays as
// it was, while 'p' asks for column 81 and gives 80. Tab stops lie at 9, 17 and so on up to 73,
// and from there a tab moves one column, so ten tabs from column 1 reach 73 with the ninth and 74
// with the tenth.
INSTANTIATE_TEST_SUITE_P(
    Terminal, CursorMotion,
    testing::Values(
        MotionCase{"AddressBlankBlankIsHome", "\033Y  ", {1, 1}},
        MotionCase{"AddressBottomRight", "\033Y7o", {24, 80}},
        MotionCase{"AddressRow25WhileOffKeepsRow", "\033Y8#", {5, 4}},
        MotionCase{"AddressRow25WhenOn", "\033x1\033Y8#", {25, 4}},
        MotionCase{"AddressRowBeyond25KeepsRow", "\033Y9#", {5, 4}},
        MotionCase{"AddressColumn81LandsOn80", "\033Y#p", {4, 80}},
        MotionCase{"AddressColumnFarPastLandsOn80", "\033Y#~", {4, 80}},
        // Bytes below the bias wrap round in the terminal's byte arithmetic.
        MotionCase{"AddressRowBelowBiasKeepsRow", "\033Y\x01#", {5, 4}},
        MotionCase{"AddressColumnBelowBiasLandsOn80", "\033Y#\x01", {4, 80}},
        MotionCase{"CancelAfterEscY", "\033Y\x18", {5, 10}},
        MotionCase{"CancelAfterRow", "\033Y#\x18", {5, 10}},
        MotionCase{"CancelledSequenceDoesNotSwallowNextByte", "\033Y#\x18#", {5, 11}},
        MotionCase{"AddressBytesWithBit7", "\033Y\xa0\xa0", {1, 1}},
        MotionCase{"PadBytesInsideSequenceIgnored", std::string("\033Y\0#\x7f#", 6), {4, 4}},
        MotionCase{"UpStopsAtTop", "\033Y  \033A", {1, 1}}, MotionCase{"Up", "\033A", {4, 10}},
        MotionCase{"DownStopsAt24", "\033Y7 \033B", {24, 1}},
        MotionCase{"LeftStopsAtColumn1", "\r\033D", {5, 1}},
        MotionCase{"RightStopsAtColumn80", "\033Y#o\033C", {4, 80}},
        MotionCase{"Home", "\033H", {1, 1}},
        MotionCase{"BackspaceStopsAtColumn1", "\b\r\b", {5, 1}},
        MotionCase{"CarriageReturn", "\r", {5, 1}},
        MotionCase{"LineFeedKeepsColumn", "\n", {6, 10}},
        MotionCase{"LineFeedOn25DoesNothing", "\033x1\033Y8#\n", {25, 4}},
        MotionCase{"AutoLineFeedOnCarriageReturn", "\033x8\r", {6, 1}},
        MotionCase{"AutoCarriageReturnOnLineFeed", "\033x9\n", {6, 1}},
        MotionCase{"AutoModesReset", "\033x8\033x9\033y8\033y9\r\033Y%*\n", {7, 11}},
        MotionCase{"SaveAndRestore", "\033j\033H\033k", {5, 10}},
        MotionCase{"RestoreKeepsOneSlot", "\033j\033H\033j\033Y77\033k", {1, 1}},
        MotionCase{"Tab1To9", "\r\t", {5, 9}}, MotionCase{"Tab8To9", "\033Y$'\t", {5, 9}},
        MotionCase{"Tab9To17", "\033Y$(\t", {5, 17}}, MotionCase{"Tab72To73", "\033Y$g\t", {5, 73}},
        MotionCase{"Tab73To74", "\033Y$h\t", {5, 74}},
        MotionCase{"Tab79To80", "\033Y$n\t", {5, 80}},
        MotionCase{"TabStaysOn80", "\033Y$o\t", {5, 80}},
        MotionCase{"TabsFromStart", "\r\t\t\t\t\t\t\t\t\t\t", {5, 74}}),
    case_name<MotionCase>);

// Rows 1 to 24 hold "0123456789", line 25 "STATUS6789"; the cursor is then put at `at`.
struct EraseCase {
  const char* name;
  Position at;
  const char* bytes;
  // The order must match kRows in the test body, since the two arrays are compared index by index.
  std::array<const char*, 6> rows;  // rows 1, 2, 3, 4, 24 and 25, trimmed
  Position expected;
};

constexpr const char* kFull = "0123456789";
constexpr const char* kStatus = "STATUS6789";

VirtualTerminal filled_terminal(DisplayMemory* display = nullptr) {
  VirtualTerminal vt(display);
  for (int row = 1; row <= 24; ++row) feed(vt, go(row, 1) + kFull);
  feed(vt, "\033x1" + go(25, 1) + kStatus);
  return vt;
}

class Erasing : public testing::TestWithParam<EraseCase> {};

TEST_P(Erasing, ClearsJustItsCells) {
  const EraseCase& c = GetParam();
  VirtualTerminal vt = filled_terminal();
  // Addressing and the tested bytes go in as one stream, so the sequence starts on exactly the
  // cell named by the case.
  feed(vt, go(c.at.row, c.at.column) + c.bytes);
  constexpr std::array<int, 6> kRows{1, 2, 3, 4, 24, 25};
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    EXPECT_EQ(vt.row_trimmed(kRows[i]), c.rows[i]) << "row " << kRows[i];
  }
  EXPECT_EQ(cursor(vt), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, Erasing,
    testing::Values(
        EraseCase{
            "ToEndOfLine", {3, 5}, "\033K", {kFull, kFull, "0123", kFull, kFull, kStatus}, {3, 5}},
        EraseCase{"ToEndOfPage", {3, 5}, "\033J", {kFull, kFull, "0123", "", "", kStatus}, {3, 5}},
        EraseCase{"ToEndOfPageOnLine25",
                  {25, 5},
                  "\033J",
                  {kFull, kFull, kFull, kFull, kFull, "STAT"},
                  {25, 5}},
        EraseCase{"ClearSparesLine25", {3, 5}, "\033E", {"", "", "", "", "", kStatus}, {1, 1}},
        EraseCase{"ClearOnLine25ClearsOnlyIt",
                  {25, 5},
                  "\033E",
                  {kFull, kFull, kFull, kFull, kFull, ""},
                  {25, 1}},
        EraseCase{"WholeLine", {3, 5}, "\033l", {kFull, kFull, "", kFull, kFull, kStatus}, {3, 5}},
        EraseCase{"ToStartOfLine",
                  {3, 5},
                  "\033o",
                  {kFull, kFull, "     56789", kFull, kFull, kStatus},
                  {3, 5}},
        EraseCase{"ToStartOfPage",
                  {3, 5},
                  "\033b",
                  {"", "", "     56789", kFull, kFull, kStatus},
                  {3, 5}},
        EraseCase{"ToStartOfPageOnLine25",
                  {25, 3},
                  "\033b",
                  {kFull, kFull, kFull, kFull, kFull, "   TUS6789"},
                  {25, 3}},
        EraseCase{"EnablingLine25ErasesIt",
                  {3, 5},
                  "\033x1",
                  {kFull, kFull, kFull, kFull, kFull, ""},
                  {3, 5}},
        EraseCase{
            "InsertLine", {2, 5}, "\033Lnew", {kFull, "new", kFull, kFull, kFull, kStatus}, {2, 4}},
        EraseCase{"DeleteLine", {2, 5}, "\033M", {kFull, kFull, kFull, kFull, "", kStatus}, {2, 1}},
        EraseCase{"DeleteLineOnLine25BlanksIt",
                  {25, 5},
                  "\033M",
                  {kFull, kFull, kFull, kFull, kFull, ""},
                  {25, 1}},
        EraseCase{"DeleteChar",
                  {3, 5},
                  "\033N",
                  {kFull, kFull, "012356789", kFull, kFull, kStatus},
                  {3, 5}},
        EraseCase{"InsertCharMode",
                  {3, 5},
                  "\033@ab\033Oc",
                  {kFull, kFull, "0123abc56789", kFull, kFull, kStatus},
                  {3, 8}}),
    case_name<EraseCase>);

TEST(Terminal, InsertLinePushesLine24OffThePage) {
  VirtualTerminal vt = filled_terminal();
  feed(vt, go(24, 1) + "last" + go(23, 1) + "\033L");
  EXPECT_EQ(vt.row_trimmed(23), "");
  EXPECT_EQ(vt.row_trimmed(24), kFull);
  EXPECT_EQ(vt.row_trimmed(25), kStatus);
}

TEST(Terminal, Line25IsOffUntilEnabledAndThenStandsApart) {
  VirtualTerminal vt;
  EXPECT_FALSE(vt.line25_enabled());
  feed(vt, "\033x1");
  EXPECT_TRUE(vt.line25_enabled());
  // The line feed comes on row 24 and scrolls the page, which is why "bottom" is expected on row
  // 23 while "status" stays where it was.
  feed(vt, go(25, 1) + "status" + go(24, 1) + "bottom\r\n");
  EXPECT_EQ(vt.row_trimmed(23), "bottom");
  EXPECT_EQ(vt.row_trimmed(24), "");
  EXPECT_EQ(vt.row_trimmed(25), "status");
  feed(vt, "\033y1");
  EXPECT_FALSE(vt.line25_enabled());
  feed(vt, go(3, 3) + go(25, 1));
  EXPECT_EQ(cursor(vt), (Position{3, 1}));
}

TEST(Terminal, WrappingOnLine25StaysOnLine25) {
  VirtualTerminal vt;
  // 'a' and 'b' fill columns 79 and 80, and the wrap then returns to column 1 of the same line for
  // 'c'.
  feed(vt, "\033x1\033v" + go(25, 79) + "abc");
  EXPECT_EQ(vt.row_text(25).substr(0, 1), "c");
  // String index 78 is column 79.
  EXPECT_EQ(vt.row_text(25).substr(78), "ab");
  EXPECT_EQ(cursor(vt), (Position{25, 2}));
}

TEST(Terminal, LineFeedOnLine24ScrollsThePage) {
  VirtualTerminal vt;
  for (int line = 1; line <= 24; ++line) {
    // The last line gets no CR LF, as that would scroll the page before the step under test.
    feed(vt, "line" + std::to_string(line) + (line < 24 ? "\r\n" : ""));
  }
  // Column 7 is the one after "line24". The line feed keeps it, so "next" appears behind six
  // blanks on the new row 24.
  feed(vt, "\033x1" + go(25, 1) + "status" + go(24, 7) + "\n");
  EXPECT_EQ(cursor(vt), (Position{24, 7}));
  feed(vt, "next");
  EXPECT_EQ(vt.row_trimmed(1), "line2");
  EXPECT_EQ(vt.row_trimmed(23), "line24");
  EXPECT_EQ(vt.row_trimmed(24), "      next");
  EXPECT_EQ(vt.row_trimmed(25), "status");
}

TEST(Terminal, ReverseIndexAtTopScrollsDown) {
  VirtualTerminal vt;
  feed(vt, "one\r\ntwo\033I\033Ix");
  EXPECT_EQ(vt.screen_text(), "   x\none\ntwo");
}

TEST(Terminal, DiscardAtEndOfLineKeepsAFullLineFromWrapping) {
  VirtualTerminal vt;
  const std::string full(80, 'a');
  feed(vt, full);
  EXPECT_EQ(cursor(vt), (Position{1, 80}));
  feed(vt, "XY");  // further characters land on column 80
  EXPECT_EQ(vt.row_text(1), std::string(79, 'a') + "Y");
  // CR LF leads from row 1 straight to row 2, since the full line has not moved the cursor down by
  // itself.
  feed(vt, "\r\nnext");
  EXPECT_EQ(vt.screen_text(), std::string(79, 'a') + "Y\nnext");

  // The cursor sits on column 80, so ESC K there takes that character; still no blank line.
  VirtualTerminal erased;
  feed(erased, full + "\033K\r\nnext");
  EXPECT_EQ(erased.screen_text(), std::string(79, 'a') + "\nnext");
}

TEST(Terminal, WrapAtEndOfLineMovesOnAsColumn80IsWritten) {
  VirtualTerminal vt;
  feed(vt, "\033v" + std::string(80, 'a'));
  EXPECT_EQ(cursor(vt), (Position{2, 1}));
  // The cursor is already on row 2 when CR LF arrives, so row 2 stays blank and 'b' goes to row 3.
  // After ESC w the end of the line discards again: 'c' is written on column 80 and 'd' replaces
  // it.
  feed(vt, "\r\nb\033w" + go(3, 80) + "cd");
  EXPECT_EQ(vt.screen_text(), std::string(80, 'a') + "\n\nb" + std::string(78, ' ') + "d");
}

TEST(Terminal, ControlsAndPadBytesShowNothing) {
  VirtualTerminal vt;
  // The length of 10 is needed because of the NUL after 'a'. Three letters are shown, so the
  // cursor ends on column 4.
  feed(vt, std::string("a\0b\177\001\016\037c\007\207", 10));  // ends BEL, 0x87
  EXPECT_EQ(vt.row_text(1).substr(0, 4), "abc ");
  EXPECT_EQ(cursor(vt), (Position{1, 4}));
  EXPECT_EQ(vt.bell_count(), 2);  // 0x87 is a bell once bit 7 is dropped
}

TEST(Terminal, Bit7IsDroppedBeforeInterpreting) {
  VirtualTerminal vt;
  // 0xA4 0x20 0xC1 0xE2 "x", then 0x9B (an ESC) "D" and 0x9B "K".
  feed(vt, "\244 \301\342x\233D\233K");
  EXPECT_EQ(vt.row_trimmed(1), "$ Ab");
}

TEST(Terminal, UnknownEscapesAreConsumed) {
  VirtualTerminal vt;
  // After ESC x and ESC y the parameter byte is swallowed even when its value is unknown;
  // otherwise '4' and 'A' would show up in the text.
  feed(vt, "\033Za\033nb\033=c\033x4d\033yAe");
  EXPECT_EQ(vt.screen_text(), "abcde");
  feed(vt,
       "\033\033Ef");  // a second ESC starts the sequence afresh
  EXPECT_EQ(vt.screen_text(), "f");
}

TEST(Terminal, ModesForCursorAndSession) {
  VirtualTerminal vt;
  EXPECT_TRUE(vt.cursor_visible());
  // ESC y ? counts a session start and ESC x 5 hides the cursor. The second feed uses the opposite
  // letters: ESC y 5 shows it again and ESC x ? counts an end.
  feed(vt, "\033y?\033x5");
  EXPECT_FALSE(vt.cursor_visible());
  EXPECT_EQ(vt.session_starts(), 1);
  EXPECT_EQ(vt.session_ends(), 0);
  feed(vt, "\033y5\033x?");
  EXPECT_TRUE(vt.cursor_visible());
  EXPECT_EQ(vt.session_ends(), 1);
  EXPECT_EQ(vt.screen_text(), "");
}

TEST(Terminal, ReverseAndGraphicsAreStoredPerCharacter) {
  VirtualTerminal vt;
  feed(vt, "a\033pb\033F]^a~\033qf\033Ga\033pz");
  EXPECT_EQ(vt.row_trimmed(1), "ab]^a~faz");
  // A blank means no attribute, 'r' reverse, 'g' graphics and 'R' both. The ']' has just 'r'
  // although graphics mode is on, whereas '^', 'a' and '~' after it get 'R'.
  EXPECT_EQ(vt.row_attributes(1).substr(0, 10), " rrRRRg r ");
  EXPECT_TRUE(vt.reverse_mode());
  EXPECT_FALSE(vt.graphics_mode());
  EXPECT_EQ(vt.cell(1, 4), (Cell{'^', true, true}));

  // Erased cells lose their attributes; the restored position does not bring them back.
  feed(vt, "\033j\033q" + go(1, 3) + "\033K\033k");
  EXPECT_EQ(vt.row_attributes(1).substr(0, 3), " r ");
  EXPECT_FALSE(vt.reverse_mode());
}

TEST(Terminal, ScreenTextDropsTrailingBlankRowsAndLine25) {
  VirtualTerminal vt;
  // The blanks typed after 'b' count as trailing and vanish from the screen text, while the empty
  // rows 1 and 3 stay because text follows them.
  feed(vt, "\033x1" + go(2, 3) + "b  " + go(4, 1) + "d" + go(25, 1) + "s");
  EXPECT_EQ(vt.screen_text(), "\n  b\n\nd");
  EXPECT_EQ(vt.row_text(2), "  b" + std::string(77, ' '));
  // Positions outside the grid, here row 0 and column 81, read as a default cell.
  EXPECT_EQ(vt.cell(0, 1), Cell{});
  EXPECT_EQ(vt.cell(1, 81), Cell{});
}

TEST(Terminal, ResetReturnsToPowerUp) {
  VirtualTerminal vt;
  feed(vt, "\033x1\033x5\033p\033F\033vtext\a");
  vt.reset();
  EXPECT_EQ(vt.screen_text(), "");
  EXPECT_EQ(cursor(vt), (Position{1, 1}));
  EXPECT_FALSE(vt.line25_enabled() || vt.reverse_mode() || vt.graphics_mode());
  EXPECT_TRUE(vt.cursor_visible());
  EXPECT_EQ(vt.bell_count(), 0);
  // If the wrap mode set by ESC v had survived the reset, the 81st character would have left the
  // cursor on row 2, column 2.
  feed(vt, std::string(81, 'a'));
  EXPECT_EQ(cursor(vt), (Position{1, 80}));  // discard at end of line again
}

// Display memory: fills every plane of one cell (0-based line and byte column).
void paint(DisplayMemory& display, std::size_t line, std::size_t column) {
  for (const std::uint16_t segment : {0xC000, 0xD000, 0xE000}) {
    for (std::size_t scan = 0; scan < 16; ++scan) {
      display.write(segment, static_cast<std::uint16_t>(line * 0x800 + scan * 0x80 + column), 0x5A);
    }
  }
}

TEST(TerminalPixels, TextOverACellClearsItsPixels) {
  DisplayMemory display;
  VirtualTerminal vt(&display);
  paint(display, 2, 4);
  paint(display, 2, 5);
  feed(vt, go(3, 5) + "x");
  EXPECT_FALSE(display.cell_has_pixels(2, 4));
  EXPECT_TRUE(display.cell_has_pixels(2, 5));
  feed(vt, "\033x1" + go(25, 80) + "\033p\033F^");
  paint(display, 24, 79);
  feed(vt, " ");  // still column 80: the overwritten cell is cleared again
  EXPECT_FALSE(display.cell_has_pixels(24, 79));
}

struct PixelEraseCase {
  const char* name;
  const char* bytes;         // fed with the cursor on row 3, column 5
  std::array<bool, 6> kept;  // (3,4) (3,5) (3,6) (2,80) (4,1) (25,1), 1-based
};

class PixelErasing : public testing::TestWithParam<PixelEraseCase> {};

TEST_P(PixelErasing, ClearsThePixelsOfErasedCells) {
  constexpr std::array<Position, 6> kCells{{{3, 4}, {3, 5}, {3, 6}, {2, 80}, {4, 1}, {25, 1}}};
  DisplayMemory display;
  VirtualTerminal vt(&display);
  feed(vt, "\033x1");
  for (const Position& p : kCells) {
    paint(display, static_cast<std::size_t>(p.row - 1), static_cast<std::size_t>(p.column - 1));
  }
  feed(vt, go(3, 5) + GetParam().bytes);
  for (std::size_t i = 0; i < kCells.size(); ++i) {
    EXPECT_EQ(display.cell_has_pixels(static_cast<std::size_t>(kCells[i].row - 1),
                                      static_cast<std::size_t>(kCells[i].column - 1)),
              GetParam().kept[i])
        << "cell " << kCells[i].row << "," << kCells[i].column;
  }
}

// The kept flags follow the order of kCells. Clearing includes the cursor's cell in both
// directions, so (3,5) is lost in each of the line erasures, while plain movement within the page
// leaves all six cells alone.
INSTANTIATE_TEST_SUITE_P(
    Terminal, PixelErasing,
    testing::Values(
        PixelEraseCase{"Clear", "\033E", {false, false, false, false, false, true}},
        PixelEraseCase{"ClearLine25", "\033Y8 \033E", {true, true, true, true, true, false}},
        PixelEraseCase{"ToEndOfLine", "\033K", {true, false, false, true, true, true}},
        PixelEraseCase{"ToEndOfPage", "\033J", {true, false, false, true, false, true}},
        PixelEraseCase{"WholeLine", "\033l", {false, false, false, true, true, true}},
        PixelEraseCase{"ToStartOfLine", "\033o", {false, false, true, true, true, true}},
        PixelEraseCase{"ToStartOfPage", "\033b", {false, false, true, false, true, true}},
        PixelEraseCase{"EnableLine25", "\033x1", {true, true, true, true, true, false}},
        PixelEraseCase{
            "CursorMotionAndTabs", "\033A\033B\t\b\r\n", {true, true, true, true, true, true}}),
    case_name<PixelEraseCase>);

TEST(TerminalPixels, ScrollingMovesPixelLinesWithTheText) {
  DisplayMemory display;
  VirtualTerminal vt(&display);
  // The offset is 0x17FF, byte 127 of the last scan line, beyond the 80 visible columns. It shows
  // that a scroll moves the whole 0x800 bytes of a line and not just its visible part.
  display.write(0xD000, 2 * 0x800 + 0x7FF, 0x81);  // last byte of text line 3 (off-screen part)
  paint(display, 23, 0);                           // row 24
  paint(display, 24, 0);                           // row 25 never scrolls
  feed(vt, go(24, 10) + "\n");
  EXPECT_EQ(display.read(0xD000, 1 * 0x800 + 0x7FF), 0x81);
  EXPECT_EQ(display.read(0xD000, 2 * 0x800 + 0x7FF), 0);
  EXPECT_TRUE(display.cell_has_pixels(22, 0));
  EXPECT_FALSE(display.cell_has_pixels(23, 0));
  EXPECT_TRUE(display.cell_has_pixels(24, 0));

  feed(vt, go(2, 10) + "\033L");  // insert at row 2: row 2 (line 1) moves down to row 3
  EXPECT_EQ(display.read(0xD000, 1 * 0x800 + 0x7FF), 0);
  EXPECT_EQ(display.read(0xD000, 2 * 0x800 + 0x7FF), 0x81);
  EXPECT_TRUE(display.cell_has_pixels(23, 0));
  feed(vt, "\033M\033M");
  EXPECT_EQ(display.read(0xD000, 1 * 0x800 + 0x7FF), 0);
  EXPECT_EQ(display.read(0xD000, 2 * 0x800 + 0x7FF), 0);
  EXPECT_TRUE(display.cell_has_pixels(21, 0));
  EXPECT_FALSE(display.cell_has_pixels(22, 0));
}

TEST(TerminalPixels, CharacterShiftsMovePixelsAlongTheLine) {
  DisplayMemory display;
  VirtualTerminal vt(&display);
  paint(display, 0, 5);
  paint(display, 0, 79);
  // Deleting at column 3 shifts the cells to its right one to the left, pixels included: 5 goes to
  // 4 and 79 to 78, and the last cell is left empty.
  feed(vt, go(1, 3) + "\033N");
  EXPECT_TRUE(display.cell_has_pixels(0, 4));
  EXPECT_FALSE(display.cell_has_pixels(0, 5));
  EXPECT_TRUE(display.cell_has_pixels(0, 78));
  EXPECT_FALSE(display.cell_has_pixels(0, 79));
  // In insert mode the 'x' pushes both painted cells back to where they began, and the cell it is
  // written to has no pixels.
  feed(vt, "\033@x");
  EXPECT_TRUE(display.cell_has_pixels(0, 5));
  EXPECT_TRUE(display.cell_has_pixels(0, 79));
  EXPECT_FALSE(display.cell_has_pixels(0, 2));
}

TEST(TerminalChanges, MarksOnlyRowsWhoseCellsChange) {
  DisplayMemory display;
  VirtualTerminal vt(&display);
  EXPECT_FALSE(vt.changed());
  feed(vt, go(3, 1) + "ab" + go(7, 1) + "c");
  EXPECT_TRUE(vt.changed());
  // Bit 0 stands for row 1, so rows 3 and 7 set bits 2 and 6. Taking the set also empties it,
  // which the next check and the later steps depend on.
  EXPECT_EQ(vt.take_changed_rows(), std::bitset<25>(0b1000100));
  EXPECT_FALSE(vt.changed());

  // Moving about, rewriting a cell as it is and erasing blank cells change nothing.
  feed(vt, go(3, 1) + "a\033H\033j\033k\t\r\n\033p\033q" + go(10, 1) + "\033K\033l");
  EXPECT_FALSE(vt.changed());

  feed(vt, go(3, 2) + "\033p" + "b");  // same letter, new attribute
  EXPECT_EQ(vt.take_changed_rows(), std::bitset<25>(0b100));
  paint(display, 11, 0);
  feed(vt, go(12, 1) + "\033K");  // blank already, but it had pixels
  EXPECT_EQ(vt.take_changed_rows(), std::bitset<25>(1u << 11));
  feed(vt, "\033x1");
  EXPECT_EQ(vt.take_changed_rows(), std::bitset<25>(1u << 24));
  feed(vt, go(24, 1) + "\n");
  EXPECT_EQ(vt.take_changed_rows(), std::bitset<25>((1u << 24) - 1));
  feed(vt, go(20, 1) + "\033M");
  // The mask keeps bits 19 to 23, that is rows 20 to 24: the row of the deletion and those below
  // it.
  EXPECT_EQ(vt.take_changed_rows(), std::bitset<25>(((1u << 24) - 1) & ~((1u << 19) - 1)));
  feed(vt, "\033E");
  EXPECT_EQ(vt.take_changed_rows(), std::bitset<25>(0b100010));  // the rows that held text
}

// A run of bytes fed at once is taken as the same bytes fed one by one: the same cells, cursor,
// modes, bells and changed rows, with pixels on some lines and text over them.
TEST(TerminalRuns, ARunIsTheSameAsItsBytesOneByOne) {
  // The fixed seed makes a failing round repeat on the next run.
  std::mt19937 random(20240611);
  // Joined at run time because a hex escape in a literal takes in all hex digits that follow:
  // "\x1bE" would be read as one oversized character and not as ESC and 'E'.
  const auto esc = [](const char* rest) { return "\x1b" + std::string(rest); };
  // Some pieces are awkward on purpose. A bare ESC Y takes the next bytes of the stream as its
  // coordinates, and 85 letters overrun a line in both wrap and discard mode.
  const std::vector<std::string> pieces = {"plain text ",
                                           esc("E"),
                                           esc("K"),
                                           esc("J"),
                                           esc("p"),
                                           esc("q"),
                                           esc("F"),
                                           esc("G"),
                                           esc("@"),
                                           esc("O"),
                                           esc("x5"),
                                           esc("y5"),
                                           esc("x1"),
                                           esc("y1"),
                                           esc("v"),
                                           esc("w"),
                                           esc("L"),
                                           esc("M"),
                                           "\r\n",
                                           "\n",
                                           "\r",
                                           "\t",
                                           "\b",
                                           "\a",
                                           esc("Y"),
                                           esc("Y\x18"),
                                           "^_`abc~",
                                           "\xC1\xA4",
                                           std::string(85, 'w'),
                                           std::string("\0\x7f", 2),
                                           go(25, 1) + "status",
                                           go(3, 5) + "over pixels",
                                           go(1, 78) + "wxyz"};
  for (int round = 0; round < 200; ++round) {
    std::string stream;
    for (int k = 0; k < 60; ++k) {
      // About one piece in five is a single byte of any value, which brings in stray controls,
      // bytes with bit 7 and broken sequences.
      if (random() % 5 == 0) {
        stream += static_cast<char>(random() % 256);
      } else {
        stream += pieces[random() % pieces.size()];
      }
    }
    DisplayMemory one_display;
    DisplayMemory run_display;
    for (DisplayMemory* display : {&one_display, &run_display}) {
      display->write(0xC000, static_cast<std::uint16_t>(3 * 0x800 + 2 * 0x80 + 10), 0x81);
      display->write(0xE000, static_cast<std::uint16_t>(0 * 0x800 + 5 * 0x80 + 79), 0x18);
    }
    VirtualTerminal one(&one_display);
    VirtualTerminal run(&run_display);
    feed(one, stream);
    const std::vector<std::uint8_t> bytes(stream.begin(), stream.end());
    // In pieces of any length, as the console hands them on.
    for (std::size_t at = 0; at < bytes.size();) {
      // Between 1 and 40 bytes, cut to what is left, so the loop advances on each pass and ends
      // exactly at the end. A cut may fall inside an escape sequence, so the terminal has to carry
      // its parsing state from one call to the next.
      const std::size_t length = std::min<std::size_t>(1 + random() % 40, bytes.size() - at);
      run.feed(std::span<const std::uint8_t>(bytes).subspan(at, length));
      at += length;
    }
    SCOPED_TRACE(testing::Message() << "round " << round);
    for (int row = 1; row <= VirtualTerminal::rows; ++row) {
      // A differing row ends the test at once, as the cells would make the later comparisons hard
      // to read.
      ASSERT_EQ(run.row_text(row), one.row_text(row)) << row;
      ASSERT_EQ(run.row_attributes(row), one.row_attributes(row)) << row;
    }
    EXPECT_EQ(cursor(run), cursor(one));
    EXPECT_EQ(run.reverse_mode(), one.reverse_mode());
    EXPECT_EQ(run.graphics_mode(), one.graphics_mode());
    EXPECT_EQ(run.line25_enabled(), one.line25_enabled());
    EXPECT_EQ(run.bell_count(), one.bell_count());
    // Covers the changed rows of the whole stream, since neither terminal has had them taken
    // before.
    EXPECT_EQ(run.take_changed_rows(), one.take_changed_rows());
    EXPECT_EQ(run_display.generation(), one_display.generation());
    // 0x190A and 0x02CF are the two bytes written before feeding; the others are further samples
    // that must agree as well.
    for (std::uint16_t offset : {0x0000, 0x0100, 0x190A, 0x1A0A, 0x024F, 0x02CF}) {
      EXPECT_EQ(run_display.read(0xC000, offset), one_display.read(0xC000, offset));
      EXPECT_EQ(run_display.read(0xE000, offset), one_display.read(0xE000, offset));
    }
  }
}

}  // namespace
}  // namespace qv
