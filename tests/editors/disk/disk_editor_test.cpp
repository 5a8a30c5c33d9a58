/*
 * Checks the disk and file menu: the default file name, the valid drives and the two default
 * paths. Some tests first poke bytes into the program file, then script keys and marks on a
 * Scenario; after run() they compare screens, raw output and saved bytes. Expected bytes are given
 * at offsets from disk_layout.h, so the tests fix the stored form as well as the display. Leaving
 * a changed configuration without saving brings up the exit question, and several tests use its
 * presence or absence to tell whether a change was recorded.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "editors/disk/disk_layout.h"
#include "shell/program.h"
#include "support/edat_file.h"
#include "support/program_texts.h"
#include "support/scenario.h"
#include "support/text.h"

namespace qv {
namespace {

using test::contains;
using test::edat_bytes;
using test::exit_question;
using test::expect_saved_with;
using test::original_edat;
using test::poke;
using test::saved_edat;
using test::Scenario;

// Compared with the text of the entire screen, so a match also shows that no message or prompt is
// left on it.
const char* const disk_menu =
    "F0     Change Default File Name\n"
    "F1     Change Valid Disk Drives\n"
    "F2     Change HELP Default Path\n"
    "F3     Change MACRO Default Path\n"
    "\n"
    "RETURN  Return To Main Menu";

TEST(DiskMenu, ShowsItsEntriesAndRefusesOtherKeys) {
  Scenario s;
  // F4 and HELP are the keys without an entry here. RETURN then leaves the disk menu, and a second
  // one the program.
  s.start().key(key::f(6)).mark("menu").key(key::f(4)).mark("after F4").key(key::help);
  s.mark("after HELP").key(key::ret).mark("main menu").key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.text_at("menu"), disk_menu);
  for (const char* k : {"after F4", "after HELP"}) {
    // The message takes row 1 and pushes the menu down to row 3.
    EXPECT_EQ(s.at(k).row_trimmed(1), " Invalid Key, Try Again") << k;
    // The message has 23 characters including its leading blank, so the attribute also covers the
    // blank column behind it.
    EXPECT_EQ(s.at(k).row_attributes(1).substr(0, 24), std::string(24, 'r')) << k;
    EXPECT_EQ(s.at(k).row_trimmed(3), "F0     Change Default File Name") << k;
  }
  // RETURN leads back to the main menu, and nothing has changed.
  EXPECT_EQ(s.at("main menu").row_trimmed(9), "F6     Change Disk and File Parameters");
  EXPECT_FALSE(contains(s.device().output_text(), exit_question));
  // The screen cannot tell the TAB from blanks, nor LF alone from CR LF on an empty line.
  EXPECT_TRUE(contains(s.device().output_text(),
                       "F3     Change MACRO Default Path\r\n\nRETURN\tReturn To Main Menu\r\n"));
}

// One typed name and the form it is stored in. The label becomes part of the test name, so it must
// be unique and hold only letters, digits and underscores.
struct TypedName {
  const char* what;
  const char* typed;
  const char* stored;  // the eleven characters
};

// googletest finds this by argument lookup and prints the label in failure messages instead of the
// bytes of the struct.
void PrintTo(const TypedName& c, std::ostream* os) {
  *os << c.what;
}

// Used only by the parameterised test. The plain tests of the same name do not clash with it,
// because the instantiated suite is registered as Cases/DefaultFileName.
class DefaultFileName : public testing::TestWithParam<TypedName> {};

// The name typed is parsed the way the file services parse names; its drive is not kept, and
// the next visit shows what was stored.
TEST_P(DefaultFileName, IsStoredInFileControlBlockForm) {
  const TypedName& c = GetParam();
  Scenario s;
  poke(s, disk::default_file_name_offset, "\x03");  // the drive byte stays whatever it was
  s.start().key(key::f(6)).key(key::f(0)).mark("asked").keys(c.typed).key(key::ret);
  // The second visit reads the name back and aborts with RETURN, so it must not disturb what was
  // stored. F12 in the main menu then saves.
  s.key(key::f(0)).mark("asked again").key(key::ret).key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at("asked").row_trimmed(1), "Currently There Is No Default File Name");
  EXPECT_EQ(s.at("asked").row_trimmed(2), "Enter A File Name or Push RETURN To Abort");
  const std::string stored = c.stored;
  // The dot is added for display only, between the eight name characters and the three of the
  // extension. The 43 columns are 30 of text and opening quote, 12 of name and a closing quote.
  EXPECT_EQ(
      s.at("asked again").row_text(1).substr(0, 43),
      "Current Default File Name Is \"" + stored.substr(0, 8) + "." + stored.substr(8) + "\"");
  EXPECT_EQ(s.at("asked again").row_trimmed(2), "Enter New File Name or Push RETURN To Abort");
  // The drive byte is still 3 even for names typed with "a:" or "b:".
  expect_saved_with(s, disk::default_file_name_offset, "\x03" + stored);
}

// A star fills the rest of its own part with question marks: "mem*" gives MEM and five of them,
// while "*" alone leaves the extension blank. Parts that are too long are cut to eight and three
// characters. The dollar signs matter because DOS string output would stop at the first one.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultFileName,
    testing::Values(TypedName{"drive_dropped", "b:report.txt", "REPORT  TXT"},
                    TypedName{"star_name", "*", "????????   "},
                    TypedName{"star_in_both", "a:mem*.*", "MEM????????"},
                    TypedName{"no_extension", "notes", "NOTES      "},
                    TypedName{"leading_blanks_skipped", "  x.c", "X       C  "},
                    TypedName{"long_parts_cut", "longfilename.text", "LONGFILETEX"},
                    TypedName{"extension_only", ".doc", "        DOC"},
                    TypedName{"dollar_shown_whole", "a$b.$$$", "A$B     $$$"}),
    [](const testing::TestParamInfo<TypedName>& p) { return std::string(p.param.what); });

TEST(DefaultFileName, EmptyLineOrCtrlCLeavesItAlone) {
  Scenario s;
  // A name is put in beforehand, so clearing or overwriting it by mistake would show.
  poke(s, disk::default_file_name_chars, "MEMO    TXT");
  s.start().key(key::f(6)).key(key::f(0)).mark("asked").key(key::ret).mark("empty line");
  // Ctrl-C drops the three letters already typed and returns to the menu.
  s.key(key::f(0)).keys("new").ctrl_c().mark("cancelled");
  s.key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("asked").row_trimmed(1), "Current Default File Name Is \"MEMO    .TXT\"");
  EXPECT_EQ(s.text_at("empty line"), disk_menu);
  EXPECT_EQ(s.text_at("cancelled"), disk_menu);
  EXPECT_FALSE(contains(s.device().output_text(), exit_question));
}

TEST(DefaultFileName, ThirtyCharactersEndTheEntry) {
  Scenario s;
  // 26 letters, a dot and three more letters make thirty characters, and no RETURN follows them.
  s.start().key(key::f(6)).key(key::f(0)).keys("abcdefghijklmnopqrstuvwxyz.pqr");
  // The menu takes the next key: the entry ended at the thirtieth character.
  s.key(key::f(0)).mark("asked again").key(key::ret).key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("asked again").row_trimmed(1), "Current Default File Name Is \"ABCDEFGH.PQR\"");
  // All thirty characters are accepted, but only eight of the name and three of the extension are
  // stored.
  expect_saved_with(s, disk::default_file_name_chars, "ABCDEFGHPQR");
}

TEST(DefaultFileName, ElevenBlanksMeanNoName) {
  Scenario s;
  poke(s, disk::default_file_name_chars, "MEMO    TXT");
  // A name of blanks alone clears the default.
  s.start().key(key::f(6)).key(key::f(0)).keys("  ").key(key::ret);
  s.key(key::f(0)).mark("asked again").key(key::ret).key(key::ret).key(key::ret);
  s.mark("leaving").keys("y");
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("asked again").row_trimmed(1), "Currently There Is No Default File Name");
  // Clearing the name counts as a change, so leaving without a save has to ask.
  EXPECT_EQ(s.at("leaving").row_trimmed(1), exit_question);
}

// Drive line rows: the heading on row 1, the list on row 2.
std::string drive_line(const Scenario& s, const std::string& checkpoint) {
  return s.at(checkpoint).row_trimmed(2);
}

TEST(ValidDrives, TheListIsRedrawnInPlace) {
  Scenario s;
  // Clears the byte of drive B, so that the first key can switch a drive on and the second can
  // switch one off.
  poke(s, disk::valid_drives_offset + 1, std::string(1, '\0'));  // only A and C valid
  // A letter acts without RETURN and in either case, and the list is redrawn on the same row after
  // each one.
  s.start().key(key::f(6)).key(key::f(1)).mark("listed").keys("b").mark("after b");
  s.keys("a").mark("after a").keys("Z").mark("after Z");
  // A digit, a function key, a blank and DEL; the loop marks the screen after each so that the
  // bells can be counted one by one.
  const std::vector<std::uint8_t> no_letters = {'1', key::f(3), ' ', key::del};
  for (std::size_t k = 0; k < no_letters.size(); ++k) {
    s.key(no_letters[k]).mark("no letter " + std::to_string(k + 1));
  }
  s.key(key::ret).mark("menu").key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  EXPECT_EQ(s.at("listed").row_trimmed(1),
            "The Drives Listed Below Are Now Valid, Enter The Drives You Wish To Change.");
  EXPECT_EQ(drive_line(s, "listed"), "A,C:");
  EXPECT_EQ(drive_line(s, "after b"), "A,B,C:");
  EXPECT_EQ(drive_line(s, "after a"), "B,C:");
  EXPECT_EQ(drive_line(s, "after Z"), "B,C,Z:");
  // Keys that are no letters only ring the bell.
  for (std::size_t k = 1; k <= no_letters.size(); ++k) {
    const std::string name = "no letter " + std::to_string(k);
    EXPECT_EQ(s.at(name).screen_text(), s.at("after Z").screen_text()) << k;
    EXPECT_EQ(s.at(name).bell_count(), s.at("after Z").bell_count() + static_cast<int>(k)) << k;
  }
  // "B,C,Z:" takes six columns, so the cursor rests right behind the colon.
  EXPECT_EQ(s.at("no letter 1").cursor_row(), 2);
  EXPECT_EQ(s.at("no letter 1").cursor_column(), 7);
  EXPECT_EQ(s.text_at("menu"), disk_menu);

  // One byte per drive, counted from A as 0, which puts Z at 25. The byte of A is 0 because "a"
  // switched it off.
  std::string drives(disk::drive_count, '\0');
  drives[1] = 1;
  drives[2] = 1;
  drives[25] = 1;
  expect_saved_with(s, disk::valid_drives_offset, drives);
}

TEST(ValidDrives, OnlyBitZeroIsFlipped) {
  Scenario s;
  // The length is given because the text holds a 0 byte, at which a plain literal would end.
  poke(s, disk::valid_drives_offset, std::string("\x02\x00\x81", 3));
  s.start().key(key::f(6)).key(key::f(1)).mark("listed");
  s.keys("a").mark("after a").keys("b").mark("after b").keys("c").mark("after c");
  s.key(key::ret).key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  // A drive is valid when its byte is not 0, whichever bits are set, so 2 and 0x81 both count.
  EXPECT_EQ(drive_line(s, "listed"), "A,C:");
  EXPECT_EQ(drive_line(s, "after a"), "A,C:");  // 2 becomes 3: still valid
  EXPECT_EQ(drive_line(s, "after b"), "A,B,C:");
  EXPECT_EQ(drive_line(s, "after c"), "A,B,C:");  // 0x81 becomes 0x80: still valid
  // The three bytes have become 3, 1 and 0x80. The fourth is read along to show that drive D was
  // not touched.
  EXPECT_EQ(saved_edat(s, disk::valid_drives_offset, 4), std::string("\x03\x01\x80\x00", 4));
}

TEST(ValidDrives, WithNoValidDriveTheLineIsAColon) {
  Scenario s;
  // Even with all bytes 0 the colon is printed, and RETURN still leads back to the menu.
  poke(s, disk::valid_drives_offset, std::string(disk::drive_count, '\0'));
  s.start().key(key::f(6)).key(key::f(1)).mark("listed").key(key::ret).mark("menu");
  // One more RETURN ends the program, since looking at the list is no change.
  s.key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(drive_line(s, "listed"), ":");
  EXPECT_EQ(s.text_at("menu"), disk_menu);
  EXPECT_FALSE(contains(s.device().output_text(), exit_question));
}

TEST(ValidDrives, AllDrivesFitOnTheLine) {
  Scenario s;
  poke(s, disk::valid_drives_offset, std::string(disk::drive_count, '\x01'));
  // Read after the poke, so this is the file with all drives valid and not the delivered one.
  const auto before = s.read_file("QV.EXE");
  s.start().key(key::f(6)).key(key::f(1)).mark("listed").keys("a").mark("after a");
  // Three RETURNs lead from the drive list through the two menus to the exit question; "y" then
  // ends the program without saving.
  s.key(key::ret).key(key::ret).key(key::ret).mark("leaving").keys("y");
  EXPECT_EQ(s.run(), exit_status::normal);
  // 26 letters, 25 commas and the colon take 52 columns, so the longest list stays on one row.
  EXPECT_EQ(drive_line(s, "listed"), "A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z:");
  EXPECT_EQ(drive_line(s, "after a"), "B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z:");
  // Leaving after a change asks before the program ends.
  EXPECT_EQ(s.at("leaving").row_trimmed(1), exit_question);
  EXPECT_EQ(s.read_file("QV.EXE"), before);
}

TEST(ValidDrives, CtrlCLeavesLikeReturn) {
  Scenario s;
  // Each letter takes effect at once, so Ctrl-C does not take back the "c" typed before it, unlike
  // in the file name entry.
  s.start().key(key::f(6)).key(key::f(1)).keys("c").ctrl_c().mark("menu");
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.text_at("menu"), disk_menu);
  EXPECT_EQ(saved_edat(s, disk::valid_drives_offset, 3), std::string("\x01\x01\x00", 3));
}

TEST(ValidDrives, EndOfInputLeaves) {
  Scenario s;
  // The script stops inside the drive list, with no key left to leave it or the menus.
  s.start().key(key::f(6)).key(key::f(1));
  EXPECT_EQ(s.run(), exit_status::normal);
  // The program has to notice the end of input and finish; a loop that kept asking for keys would
  // go past this limit.
  EXPECT_LT(s.device().reads_after_end(), 10);
}

// Describes one of the two path entries, which behave alike but differ in menu key, field offset
// and heading.
struct PathCase {
  const char* what;
  std::uint8_t menu_key;
  std::uint16_t offset;
  const char* heading;
  const char* shown;  // the stored path as the screen shows it
};

void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.what;
}

class PathEntry : public testing::TestWithParam<PathCase> {};

// The menu stands above the question; rows 1 to 6 are the menu.
TEST_P(PathEntry, ShowsTheStoredPathAndStoresTheTypedOne) {
  const PathCase& c = GetParam();
  Scenario s;
  // The question takes "y" as a single key without RETURN, so the keys after it already belong to
  // the path.
  s.start().key(key::f(6)).key(key::f(c.menu_key)).mark("asked").keys("y").mark("entering");
  s.keys("d:\\x$y").mark("typed").key(key::ret);
  s.key(key::f(c.menu_key)).mark("asked again").keys("n").mark("menu");
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  const VirtualTerminal& asked = s.at("asked");
  EXPECT_EQ(asked.row_trimmed(1), "F0     Change Default File Name");
  // The question does not clear the screen, so the heading follows directly on the six rows of the
  // menu.
  EXPECT_EQ(asked.row_trimmed(7), c.heading);
  EXPECT_EQ(asked.row_trimmed(8), "\"" + std::string(c.shown) + "\"");
  EXPECT_EQ(asked.row_trimmed(11), "Do You Wish To Change This Path Name? (Y,N)");
  EXPECT_EQ(s.at("entering").row_trimmed(13), "Enter New Path Name Of At Most 64 Characters");
  EXPECT_EQ(s.at("typed").row_trimmed(14), "d:\\x$y");
  // The closing 0 byte goes out between the quotes.
  EXPECT_TRUE(
      contains(s.device().output_text(),
               std::string("\"") + c.shown + '\0' +
                   "\"\r\n\r\n\nDo You Wish To Change This Path Name? (Y,N) \r\n\nEnter New "
                   "Path Name Of At Most 64 Characters\r\n"));
  // The next visit shows the new path, "$" and all, and "n" keeps it.
  EXPECT_EQ(s.at("asked again").row_trimmed(8), "\"d:\\x$y\"");
  EXPECT_EQ(s.text_at("menu"), disk_menu);
  // The rest of the old path stays behind the LF.
  expect_saved_with(s, c.offset, std::string("d:\\x$y\0\n", 8));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathEntry,
    testing::Values(PathCase{"help", 2, disk::help_path_offset, "Current HELP Path Appears Below",
                             "C:\\QV\\HELP\\"},
                    PathCase{"macro", 3, disk::macro_path_offset,
                             "Current Macro Path Appears Below", "C:\\QV\\MACROS\\"}),
    [](const testing::TestParamInfo<PathCase>& p) { return std::string(p.param.what); });

TEST(PathEntry, AChangeMakesTheMainMenuAskBeforeLeaving) {
  Scenario s;
  // The first RETURN after the path leaves the disk menu, and the second brings up the exit
  // question.
  s.start().key(key::f(6)).key(key::f(3)).keys("y").keys("m\r").key(key::ret).key(key::ret);
  s.keys("y");
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_TRUE(contains(s.device().output_text(), exit_question));
  // "y" leaves without saving, so the new path never reaches the file.
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
}

TEST(PathEntry, SixtyFourCharactersEndTheEntry) {
  Scenario s;
  // Three characters, 59 letters and a backslash make 63, so "q" is the last one that fits and "r"
  // is one too many.
  const std::string path = "C:\\" + std::string(59, 'p') + "\\";
  // The limit is only tested properly if exactly one place is left, so a wrong length stops the
  // test here.
  ASSERT_EQ(path.size(), 63U);
  s.start().key(key::f(6)).key(key::f(3)).keys("y").keys(path + "qr").mark("after r");
  // "r" is the menu's: the entry ended at the sixty-fourth character.
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("after r").row_trimmed(1), " Invalid Key, Try Again");
  // 66 bytes, just short of the user key slots behind the field.
  expect_saved_with(s, disk::macro_path_offset, path + "q" + std::string("\0\n", 2));
  // These bytes lie behind the longest possible entry and must equal the original ones.
  EXPECT_EQ(saved_edat(s, 0x37D, 3), original_edat(s, 0x37D, 3));
  EXPECT_EQ(saved_edat(s, 0x380, 60), original_edat(s, 0x380, 60));
}

TEST(PathEntry, EmptyLineStoresAnEmptyPath) {
  Scenario s;
  s.start().key(key::f(6)).key(key::f(2)).keys("y").key(key::ret);
  s.key(key::f(2)).mark("asked again").keys("n").key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("asked again").row_trimmed(8), "\"\"");
  // An empty path is still closed with a 0 and an LF, and it is shown as two quotes with nothing
  // between them.
  expect_saved_with(s, disk::help_path_offset, std::string("\0\n", 2));
}

TEST(PathEntry, RefusedOrCancelledChangesNothing) {
  Scenario s;
  s.start().key(key::f(6)).key(key::f(2)).key(key::ret).mark("refused");  // anything but Y is no
  // A capital "Y" is accepted as well. Ctrl-C then discards the three characters already typed.
  s.key(key::f(3)).keys("Y").keys("abc").ctrl_c().mark("entry cancelled");
  // Here Ctrl-C comes at the question itself and counts as a refusal.
  s.key(key::f(2)).ctrl_c().mark("question cancelled");
  s.key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.text_at("refused"), disk_menu);
  EXPECT_EQ(s.text_at("entry cancelled"), disk_menu);
  EXPECT_EQ(s.text_at("question cancelled"), disk_menu);
  // With the exit question absent from the whole output, none of the three attempts was recorded
  // as a change.
  EXPECT_FALSE(contains(s.device().output_text(), exit_question));
}

TEST(PathEntry, AFieldWithoutItsLfIsShownNoFurtherThanTheField) {
  Scenario s;
  // Fills the entire field with letters, so neither a 0 nor an LF is left in it to end the path.
  poke(s, disk::help_path_offset, std::string(disk::path_field_length, 'h'));
  s.start().key(key::f(6)).key(key::f(2)).mark("asked").keys("n").key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  // The display stops after exactly the field length, so no byte behind the field gets between the
  // quotes.
  EXPECT_EQ(s.at("asked").row_trimmed(8), "\"" + std::string(disk::path_field_length, 'h') + "\"");
}

}  // namespace
}  // namespace qv
