/*
 * Drives the flag editor with scripted keys through its five pages and its save and restore
 * commands, then checks screens, raw output and files. F0 in the main menu opens the flag menu,
 * and F0 there opens page 1; RETURN steps through the pages and back to the flag menu. Edits stay
 * in memory until F12 in the main menu writes them to QV.EXE, so tests that check the stored block
 * must climb there first. The block holds 60 bytes: 59 flags shown in page order, then a hidden
 * byte that travels with it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "image/edat_map.h"
#include "image/flag_block.h"
#include "shell/program.h"
#include "support/edat_file.h"
#include "support/program_texts.h"
#include "support/scenario.h"
#include "support/text.h"

namespace qv {
namespace {

using test::contains;
using test::exit_question;
using test::invalid_key;
using test::poke;
using test::Scenario;

// The FlagBlock as it lies in a QV.EXE file.
std::vector<std::uint8_t> block_in(const Scenario& s, const std::vector<std::uint8_t>& file) {
  // The block's offset must be converted to a file position first. Tests compare this slice when
  // only the flags matter, leaving out other bytes that a save touches.
  const std::size_t at = test::edat_file_index(s.options(), flags::block_offset);
  return {file.begin() + static_cast<long>(at),
          file.begin() + static_cast<long>(at + flags::block_length)};
}

// Main menu F0, then the flag menu's F0: the next key is read on page 1, checkpoint "page 1".
Scenario& to_pages(Scenario& s) {
  // Leaves the script open on page 1, so each caller must supply the keys that lead out again, or
  // let the input end.
  s.start().key(key::f(0)).key(key::f(0)).mark("page 1");
  return s;
}

// Page numbers in checkpoint names start at 1, matching the "page 1" that to_pages() sets.
std::string page_name(std::size_t page) {
  return "page " + std::to_string(page);
}

// Shared by pages 1 to 4. Page 5 spells out its own ending, because RETURN leads to the flag menu
// there.
const char* const trailer = "\n\nRETURN     For More Flags\n\n\nPush The Key To Change The Flag";

// The five pages with the delivered flags, except IC, which the test sets to 2.
const std::vector<std::string> delivered_pages = {
    "F0   On    IC\n"
    "F1   Off   INPUT\n"
    "F2   Off   End Of Line Display\n"
    "F3   Off   Tab Character Display\n"
    "F4   Off   Tab Blank Character Display\n"
    "F5   Off   New Line Symbol Display\n"
    "F6   Off   High Bit Ignore\n"
    "F7   Off   Quiet\n"
    "F8   Off   No Ring\n"
    "F9   Off   No Display" +
        std::string(trailer),
    "F0   Off   Screen No Display\n"
    "F1   Off   Command No Display\n"
    "F2   Off   Error No Display\n"
    "F3   Off   Status No Display\n"
    "F4   Off   Separator No Display\n"
    "F5   Off   Cursor No Display\n"
    "F6   Off   No Reverse At Cursor\n"
    "F7   Off   RESERVED\n"
    "F8   Off   Split Dispose OK\n"
    "F9   Off   Quit No Query\n"
    "F10  On    Autoscroll\n"
    "F11  Off   Search Use Case\n"
    "F12  On    Map Keypad" +
        std::string(trailer),
    "F0   Off   Zone Active\n"
    "F1   Off   Show All Free Memory\n"
    "F2   Off   ASCII File\n"
    "F3   Off   Disable Status Update\n"
    "F4   On    Map Tab To Blanks On Print\n"
    "F5   Off   Page Pause\n"
    "F6   Off   Microspace 120\n"
    "F7   Off   RESERVED\n"
    "F8   On    Create Backup On SAVE or FILE\n"
    "F9   Off   Search Drives For Files\n"
    "F10  Off   Use Bios For Print\n"
    "F11  Off   Read Hidden File" +
        std::string(trailer),
    "F0   On    Display Macro Error\n"
    "F1   Off   Fast Macro Command\n"
    "F2   Off   Show Starting Sector In Directory\n"
    "F3   Off   Permanent Overprint\n"
    "F4   Off   RESERVED\n"
    "F5   On    File Size In Bytes\n"
    "F6   Off   Show Virtual File Size\n"
    "F7   Off   Hardware Underline On Printer\n"
    "F8   On    Automatic Reset Page Number\n"
    "F9   Off   Display Lines To Go\n"
    "F10  Off   Structure Mode\n"
    "F11  Off   Margin Priority" +
        std::string(trailer),
    "F0   Off   Cursor Slow Blink\n"
    "F1   On    Cursor Blink\n"
    "F2   On    Cursor Block\n"
    "F3   Off   Start In Command Mode\n"
    "F4   Off   Underline Blanks\n"
    "F5   Off   Save CTRL-Z After File\n"
    "F6   Off   Macro Displays Filename When Started\n"
    "F7   Off   Macro Turns Off Display When Started\n"
    "F8   On    Query On FILE When File Already Exists\n"
    "F9   On    Use TAB Key for Tab Stops\n"
    "F10  Off   Hardware Boldface\n"
    "F11  On    Software Boldface\n"
    "\n"
    "RETURN     Return To Flag Menu\n\n\nPush The Key To Change The Flag",
};

// Also serves as the expected screen after a successful save, a restore or a cancelled prompt,
// each of which must leave no message behind.
const char* const flag_menu =
    "F0    Change Flags\nF1    Save Flags In Disk File\nF2    Restore Flags From Disk "
    "File\n\nRETURN  Return To Main Menu";

TEST(FlagPages, ShowEveryFlagWithItsStateAndChangeNothing) {
  Scenario s;
  // The poke goes into QV.EXE before the run, so the program loads the 2 as if it had been stored
  // there.
  poke(s, flags::block_offset, 2);          // any nonzero byte is on
  poke(s, flags::block_offset + 59, 0x01);  // the hidden byte shows nowhere
  to_pages(s);
  // Each RETURN opens page p, which is then recorded before the next key is read.
  for (std::size_t p = 2; p <= 5; ++p) s.key(key::ret).mark(page_name(p));
  // RETURN on page 5 gives the flag menu, the next one the main menu, and the last one leaves.
  s.key(key::ret).mark("flag menu").key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  for (std::size_t p = 0; p < 5; ++p) {
    EXPECT_EQ(s.at(page_name(p + 1)).screen_text(), delivered_pages[p]) << "page " << p + 1;
  }
  EXPECT_EQ(s.at("flag menu").screen_text(), flag_menu);
  const std::string out = s.device().output_text();
  // The page goes out whole, byte for byte.
  EXPECT_TRUE(contains(out,
                       "\x1b"
                       "EF0   Off   Screen No Display\r\nF1   Off   Command No Display\r\n"));
  EXPECT_TRUE(contains(out,
                       "F11  On    Software Boldface\r\n\nRETURN     Return To Flag Menu\r\n\r\n\n"
                       "Push The Key To Change The Flag\r\n\n"));
  // RETURN clears, and so does the next page before it is drawn; after the last page the flag
  // menu follows the one clear at once.
  EXPECT_TRUE(contains(out,
                       "Change The Flag\r\n\n\x1b"
                       "E\x1b"
                       "EF0   Off   Screen No Display\r\n"));
  EXPECT_TRUE(contains(out,
                       "Return To Flag Menu\r\n\r\n\nPush The Key To Change The Flag\r\n\n\x1b"
                       "EF0    Change Flags\r\n"));
  // Nothing changed, so leaving asks nothing.
  EXPECT_FALSE(contains(out, exit_question));
}

TEST(FlagPages, KeysBeyondThePageAreRefused) {
  Scenario s;
  to_pages(s);
  // Page 1 takes F0 to F9 only; the other keys are refused as well.
  const std::vector<std::uint8_t> refused = {key::f(10), key::f(11), key::f(12),
                                             key::enter, 'a',        key::help};
  for (std::size_t k = 0; k < refused.size(); ++k) {
    // Refused keys leave the page open, which is why six can follow one another without reopening
    // it.
    s.key(refused[k]).mark("refused on page 1 #" + std::to_string(k + 1));
  }
  s.key(key::ret).key(key::f(12)).mark("F12 on page 2");  // page 2 takes F12: Map Keypad goes off
  s.key(key::ret).key(key::f(12)).mark("F12 on page 3").key(key::ret);
  // After page 5 one RETURN reaches the flag menu and another the main menu, where F12 is no
  // longer a flag key but saves.
  s.key(key::f(12)).mark("F12 on page 4").key(key::ret).key(key::f(12)).mark("F12 on page 5");
  s.key(key::ret).key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  for (std::size_t k = 1; k <= refused.size(); ++k) {
    const VirtualTerminal& screen = s.at("refused on page 1 #" + std::to_string(k));
    EXPECT_EQ(screen.row_trimmed(1), invalid_key) << k;
    EXPECT_EQ(screen.row_attributes(1).substr(0, 24), std::string(24, 'r')) << k;
    // The message pushes the page down two rows, so F0 moves from row 1 to row 3.
    EXPECT_EQ(screen.row_trimmed(3), "F0   Off   IC") << k;
  }
  EXPECT_EQ(s.at("F12 on page 2").row_trimmed(13), "F12  Off   Map Keypad");
  for (const char* k : {"F12 on page 3", "F12 on page 4", "F12 on page 5"}) {
    EXPECT_EQ(s.at(k).row_trimmed(1), invalid_key) << k;
  }
  EXPECT_EQ(s.at("F12 on page 3").row_trimmed(3), "F0   Off   Zone Active");
  EXPECT_EQ(s.at("F12 on page 5").row_trimmed(3), "F0   Off   Cursor Slow Blink");

  auto expected = s.original();
  expected[test::edat_file_index(s.options(), edat::configured_flag)] = 1;
  // Page 1 covers flags 0 to 9, so F12 on page 2 is flag 10 + 12 = 22. It was delivered on and
  // must be the one flag that changed.
  expected[test::edat_file_index(s.options(), flags::flag_offset(22))] = 0;
  EXPECT_EQ(block_in(s, s.read_file("QV.EXE")), block_in(s, expected));
}

// Presses each flag key once and checks the whole block, so a key tied to the wrong byte, or one
// that touches a neighbour, would show.
TEST(FlagPages, EveryKeyFlipsTheLowestBitOfItsOwnFlag) {
  Scenario s;
  poke(s, flags::block_offset, 2);
  poke(s, flags::block_offset + 59, 0x5A);
  // Read after the pokes, so this copy already holds the 2 and the 0x5A.
  const auto before = block_in(s, s.read_file("QV.EXE"));
  to_pages(s);
  // Keys per page; 10 + 13 + 12 + 12 + 12 = 59, which leaves index 59 for the hidden byte.
  const std::array<int, 5> counts = {10, 13, 12, 12, 12};
  for (std::size_t page = 1; page <= counts.size(); ++page) {
    for (int k = 0; k < counts[page - 1]; ++k) {
      s.key(key::f(k)).mark("page " + std::to_string(page) + " after F" + std::to_string(k));
    }
    // Moves on to the next page, or from page 5 to the flag menu.
    s.key(key::ret);
  }
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  // 2 becomes 3 and stays on.
  EXPECT_EQ(s.at("page 1 after F0").row_trimmed(1), "F0   On    IC");
  EXPECT_EQ(s.at("page 1 after F1").row_trimmed(2), "F1   On    INPUT");
  // Page 4's F7 is the flag the printer types set.
  EXPECT_EQ(s.at("page 4 after F7").row_trimmed(8), "F7   On    Hardware Underline On Printer");

  auto expected = before;
  // Flipping means XOR with 1: 0 becomes 1, 1 becomes 0 and 2 becomes 3. The upper bits survive,
  // and the loop stops short of the hidden byte.
  for (std::size_t i = 0; i < flags::shown_flags; ++i) expected[i] ^= 1;
  const auto saved = block_in(s, s.read_file("QV.EXE"));
  EXPECT_EQ(saved, expected);
  EXPECT_EQ(saved[0], 3);
  EXPECT_EQ(saved[59], 0x5A);
  // Reads the flag through its own named offset, which ties page 4's F7 to the byte that other
  // code addresses by that name.
  EXPECT_EQ(
      s.read_file("QV.EXE")[test::edat_file_index(s.options(), flags::hardware_underline_offset)],
      1);
}

// What counts as a change is the key press, not a difference in the bytes: the block is back to
// its first state and the question still comes.
TEST(FlagPages, FlippingTwiceRestoresTheFlagButStillCountsAsAChange) {
  Scenario s;
  to_pages(s).key(key::f(3)).mark("flipped").key(key::f(3)).mark("flipped back");
  // Five RETURNs for the pages, one for the flag menu, and the seventh, in the main menu, asks the
  // question.
  s.keys({key::ret, key::ret, key::ret, key::ret, key::ret, key::ret, key::ret});
  s.mark("leaving").keys("y");
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("flipped").row_trimmed(4), "F3   On    Tab Character Display");
  EXPECT_EQ(s.at("flipped back").row_trimmed(4), "F3   Off   Tab Character Display");
  EXPECT_EQ(s.at("leaving").row_trimmed(1), exit_question);
  // No F12 was pressed, so the file is untouched whatever the flags in memory.
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
}

TEST(FlagPages, CtrlCIsIgnoredAndThePageKeepsWaiting) {
  Scenario s;
  to_pages(s).ctrl_c().ctrl_c().mark("after two breaks").key(key::f(1)).mark("after F1");
  // Had a break counted as a RETURN, the pages would have run out earlier and this checkpoint
  // would not show the flag menu.
  s.keys({key::ret, key::ret, key::ret, key::ret, key::ret}).mark("after five RETURNs");
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  // The page stands as it was, without a message.
  EXPECT_EQ(s.at("after two breaks").screen_text(), s.at("page 1").screen_text());
  // F1 still lands on page 1's INPUT, and all five RETURNs were needed.
  EXPECT_EQ(s.at("after F1").row_trimmed(2), "F1   On    INPUT");
  EXPECT_EQ(s.at("after five RETURNs").screen_text(), flag_menu);
  auto expected = block_in(s, s.original());
  // INPUT is the second flag of page 1, index 1, and was delivered off.
  expected[1] = 1;
  EXPECT_EQ(block_in(s, s.read_file("QV.EXE")), expected);
}

TEST(FlagPages, EndOfInputLeavesThePages) {
  Scenario s;
  // The two RETURNs lead to page 3, where the input runs out with no key left to leave by.
  to_pages(s).device().keys({key::ret, key::ret});
  EXPECT_EQ(s.run(), exit_status::normal);
  // Bounds how often the program may read on after the end, so a page that keeps polling ended
  // input fails here.
  EXPECT_LT(s.device().reads_after_end(), 10);
}

TEST(FlagFile, SaveWritesTheWholeBlockWithTheHiddenByte) {
  Scenario s;
  // A distinctive value, so that losing or clearing the hidden byte would show in the saved files.
  poke(s, flags::block_offset + 59, 0xA5);
  s.start().key(key::f(0)).key(key::f(0)).key(key::f(9));  // No Display on
  s.keys({key::ret, key::ret, key::ret, key::ret, key::ret});
  // A bare RETURN accepts the name offered in the prompt.
  s.key(key::f(1)).mark("save asked").key(key::ret).mark("saved");
  // Typed without an extension; the file appears as MINE.SAV.
  s.key(key::f(1)).keys("MINE\r");
  s.key(key::f(2)).mark("restore asked");  // the last name is the new default
  s.ctrl_c().mark("restore cancelled").key(key::f(1)).ctrl_c().mark("save cancelled");
  // Leaves through the question with y, so the flag change goes to the two flag files but not to
  // QV.EXE.
  s.keys({key::ret, key::ret}).keys("y");
  EXPECT_EQ(s.run(), exit_status::normal);

  // QV.EXE still holds the block as it was before the run, so the No Display flag, index 9, has to
  // be set by hand.
  auto expected = block_in(s, s.read_file("QV.EXE"));
  expected[9] = 1;
  EXPECT_EQ(s.read_file("QVFLAGS.SAV"), expected);
  EXPECT_EQ(s.read_file("MINE.SAV"), expected);
  EXPECT_EQ(s.at("save asked").row_trimmed(9), "Enter File Name For Saving Flags: <A:QVFLAGS.SAV>");
  EXPECT_EQ(s.at("saved").screen_text(), flag_menu);
  EXPECT_EQ(s.at("restore asked").row_trimmed(9),
            "Enter File Name For Restoring Flags: <A:MINE.SAV>");
  // A Ctrl-C at the name leaves quietly: no message, no file.
  EXPECT_EQ(s.at("restore cancelled").screen_text(), flag_menu);
  EXPECT_EQ(s.at("save cancelled").screen_text(), flag_menu);
  // The three entries are QV.EXE, QVFLAGS.SAV and MINE.SAV; a fourth would mean that a cancelled
  // save left a file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(s.folder()),
                          std::filesystem::directory_iterator()),
            3);
}

TEST(FlagFile, FailedSaveIsReportedAndChangesNothing) {
  Scenario s;
  // Set before the run, so the save fails when the name is confirmed.
  s.faults().fail_writes(true);
  s.start().key(key::f(0)).key(key::f(1)).key(key::ret).mark("failed");
  s.key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  const VirtualTerminal& after = s.at("failed");
  EXPECT_EQ(after.row_trimmed(1), "Error Saving Flags");
  EXPECT_EQ(after.row_attributes(1).substr(0, 18), std::string(18, 'r'));
  // This message pushes the menu down three rows, one more than an invalid key does on a flag
  // page.
  EXPECT_EQ(after.row_trimmed(4), "F0    Change Flags");
  // A failed save must not leave a partial or empty file behind.
  EXPECT_FALSE(s.file_exists("QVFLAGS.SAV"));
  EXPECT_FALSE(contains(s.device().output_text(), exit_question));
}

TEST(FlagFile, RestoreReplacesTheWholeBlock) {
  Scenario s;
  std::vector<std::uint8_t> file(flags::block_length);
  // Every third flag is on, starting with the first: F0 on, F1 and F2 off, F3 on. The delivered
  // flags differ, since IC is off there.
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = i % 3 == 0 ? 1 : 0;
  // The pattern would give 0 here, as 59 % 3 is 2; 0x77 makes the hidden byte recognisable.
  file[59] = 0x77;
  s.write_file("QVFLAGS.SAV", file);
  s.start().key(key::f(0)).key(key::f(2)).key(key::ret).mark("restored");
  s.key(key::f(0)).mark("page 1");
  s.keys({key::ret, key::ret, key::ret, key::ret, key::ret});
  // A restore counts as a change, so leaving asks. The n keeps the program running, and F12 then
  // writes the restored block.
  s.keys({key::ret, key::ret}).mark("leaving").keys("n").key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("restored").screen_text(), flag_menu);
  EXPECT_EQ(s.at("page 1").row_trimmed(1), "F0   On    IC");
  EXPECT_EQ(s.at("page 1").row_trimmed(2), "F1   Off   INPUT");
  EXPECT_EQ(s.at("leaving").row_trimmed(1), exit_question);
  // Compares all 60 bytes, so the hidden one must have come from the file as well.
  EXPECT_EQ(block_in(s, s.read_file("QV.EXE")), file);
}

// One way for a restore to fail; both numbers use 0 to mean that the condition is not applied.
struct RefusedRestore {
  const char* what;
  std::size_t file_length;  // 0: no file
  std::size_t read_limit;   // 0: reads are whole
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. It makes failures show the case name instead of raw bytes.
void PrintTo(const RefusedRestore& c, std::ostream* os) {
  *os << c.what;
}

class FlagRestoreRefused : public testing::TestWithParam<RefusedRestore> {};

// The contents would be plain to see if they leaked: 0xEE differs from the 0 and 1 of the
// delivered flags.
TEST_P(FlagRestoreRefused, LeavesTheBlockAsItWas) {
  const RefusedRestore& c = GetParam();
  Scenario s;
  if (c.file_length != 0)
    s.write_file("QVFLAGS.SAV", std::vector<std::uint8_t>(c.file_length, 0xEE));
  if (c.read_limit != 0) s.faults().read_short("QVFLAGS.SAV", c.read_limit);
  s.start().key(key::f(0)).key(key::f(2)).key(key::ret).mark("refused");
  // Saves after the refusal on purpose. Only then does QV.EXE show the block in memory, where a
  // half-applied restore would be visible.
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("refused").row_trimmed(1), "Error Restoring Flags");
  EXPECT_EQ(s.at("refused").row_attributes(1).substr(0, 21), std::string(21, 'r'));
  EXPECT_EQ(s.at("refused").row_trimmed(4), "F0    Change Flags");
  EXPECT_EQ(block_in(s, s.read_file("QV.EXE")), block_in(s, s.original()));
}

// 59 and 61 lie one byte either side of the right length. The last case has the right length but
// its reads stop at 30 bytes, so checking the size alone would not catch it. The names become test
// names, which is why they are plain letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlagRestoreRefused,
    testing::Values(RefusedRestore{"missing", 0, 0}, RefusedRestore{"short59", 59, 0},
                    RefusedRestore{"long61", 61, 0}, RefusedRestore{"readbreaksoff", 60, 30}),
    [](const testing::TestParamInfo<RefusedRestore>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace qv
