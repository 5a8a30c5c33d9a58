/*
 * Drives the autoexec menu with scripted keys and checks the screens, the exit status and the
 * saved QV.EXE. Keys and marks are laid down before run(), and the screens are looked up by their
 * marks afterwards. The internal macro lives in area 14 behind a fixed prefix of 52 bytes, so a
 * test that changes it marks the prefix first, keeps that file as its baseline and lets
 * with_macro() work out the region a save should leave. The switch for the external autoexec is a
 * flag byte outside the region.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "editors/autoexec/autoexec_area.h"
#include "image/edat_map.h"
#include "shell/program.h"
#include "support/edat_file.h"
#include "support/program_texts.h"
#include "support/saved_region.h"
#include "support/scenario.h"
#include "support/text.h"

namespace qv {
namespace {

using test::contains;
using test::exit_question;
using test::region_in;
using test::SavedRegion;
using test::Scenario;
using test::word_at;
using Bytes = std::vector<std::uint8_t>;

// Index into the starts and lengths of a SavedRegion. Only area 15 lies behind this one, which is
// why a change of its length moves a single start.
constexpr std::size_t autoexec_area = 14;

// The menu texts as the screen shows them. The first half of a name tells whether an internal
// macro is there, the second what the flag says now; the switch entry itself names the opposite,
// the action its key would take.
const char* const menu_absent_searching =
    "F0     Use Internal Autoexec\nF1     Inhibit External Autoexec\n\nRETURN  Return To Main "
    "Menu";
const char* const menu_absent_inhibited =
    "F0     Use Internal Autoexec\nF1     Search For External Autoexec\n\nRETURN  Return To "
    "Main Menu";
// With a macro present the menu gains an entry for changing it, so the external switch moves from
// F1 to F2.
const char* const menu_present_searching =
    "F0     Do Not Use Internal Autoexec\nF1     Change Internal Autoexec\nF2     Inhibit "
    "External Autoexec\n\nRETURN  Return To Main Menu";
const char* const menu_present_inhibited =
    "F0     Do Not Use Internal Autoexec\nF1     Change Internal Autoexec\nF2     Search For "
    "External Autoexec\n\nRETURN  Return To Main Menu";

// A recognisable prefix, so that a test sees it is never touched.
Bytes marked_prefix() {
  // The 52 bytes run from 0xC0 to 0xF3 without wrapping, so no two are alike and a shifted or
  // partly overwritten prefix shows.
  Bytes prefix(autoexec::prefix_length);
  for (std::size_t i = 0; i < prefix.size(); ++i) prefix[i] = static_cast<std::uint8_t>(0xC0 + i);
  return prefix;
}

// QV.EXE with a marked prefix; returns the file the program will load.
Bytes mark_prefix(Scenario& s) {
  // This has to happen before start(), so that the marked prefix is what the program loads. The
  // returned copy is the baseline for comparing, since s.original() does not have the marks.
  auto file = s.read_file("QV.EXE");
  const SavedRegion r = region_in(s, file);
  const auto prefix = marked_prefix();
  // Starts are counted from the beginning of EDAT; edat_file_index() turns such an offset into an
  // index in the file.
  std::copy(prefix.begin(), prefix.end(),
            file.begin() +
                static_cast<long>(test::edat_file_index(s.options(), r.starts[autoexec_area])));
  s.write_file("QV.EXE", file);
  return file;
}

// Byte i is seed + 7 * i modulo 256, so seed 0x11 gives 11, 18, 1F and so on. As 7 is odd, a value
// comes back only after 256 bytes, and a lost or shifted byte breaks the comparison.
Bytes macro_file(std::size_t length, std::uint8_t seed) {
  Bytes bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return bytes;
}

// The region of `before` with the internal macro replaced by `macro`.
SavedRegion with_macro(const Scenario& s, const Bytes& before, const Bytes& macro) {
  // The expected region is built from the file as loaded, without help from the program under
  // test.
  SavedRegion r = region_in(s, before);
  // The bytes of a SavedRegion begin at the region while its starts count from EDAT, hence the
  // subtraction. The prefix in front of the macro stays.
  const std::size_t macro_at = r.starts[autoexec_area] - edat::region + autoexec::prefix_length;
  // This is 0 when the area holds only its prefix; the erase below then removes nothing.
  const std::size_t old_length = r.lengths[autoexec_area] - autoexec::prefix_length;
  r.bytes.erase(r.bytes.begin() + static_cast<long>(macro_at),
                r.bytes.begin() + static_cast<long>(macro_at + old_length));
  r.bytes.insert(r.bytes.begin() + static_cast<long>(macro_at), macro.begin(), macro.end());
  // A shrinking macro gives a difference that wraps in 16 bits, and adding it wraps back. Going
  // from 300 to 100 bytes makes it 65336, and 352 + 65336 is 152 modulo 65536.
  const auto delta = static_cast<std::uint16_t>(macro.size() - old_length);
  r.lengths[autoexec_area] = static_cast<std::uint16_t>(r.lengths[autoexec_area] + delta);
  // Area 15 starts behind the macro and moves with its end; the starts of areas 0 to 14 stay.
  r.starts[15] = static_cast<std::uint16_t>(r.starts[15] + delta);
  return r;
}

std::uint8_t saved_inhibit(const Scenario& s) {
  return s.read_file("QV.EXE").at(
      test::edat_file_index(s.options(), autoexec::inhibit_external_offset));
}

// F9 in the main menu opens the editor, and F1 there flips the flag. Three flips from the
// delivered 0 end at 1, so the change is still there when the editor is left.
TEST(AutoexecMenu, TheExternalSwitchFollowsTheFlag) {
  Scenario s;
  s.start().key(key::f(9)).mark("menu").key(key::f(1)).mark("inhibited once");
  s.key(key::f(1)).mark("searching again").key(key::f(1)).mark("inhibited again");
  s.key(key::ret).mark("main menu").key(key::ret).mark("leaving");
  // "n" turns the exit question down and goes back to the main menu, F12 saves, and the last
  // RETURN ends the program with nothing left to ask.
  s.keys("n").key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.text_at("menu"), menu_absent_searching);
  EXPECT_EQ(s.text_at("inhibited once"), menu_absent_inhibited);
  EXPECT_EQ(s.text_at("searching again"), menu_absent_searching);
  EXPECT_EQ(s.text_at("inhibited again"), menu_absent_inhibited);
  EXPECT_EQ(s.at("main menu").row_trimmed(3), "F0     Change Flags");
  // Leaving the editor after a change: the main menu asks before the program ends.
  EXPECT_EQ(s.at("leaving").row_trimmed(1), exit_question);
  EXPECT_EQ(saved_inhibit(s), 1);
  // The flag is not part of the region, so areas, starts and lengths must come out of the save as
  // they went in.
  EXPECT_EQ(region_in(s, s.read_file("QV.EXE")), region_in(s, s.original()));
  // The screen cannot tell the TAB from blanks, nor LF alone from CR LF on an empty line.
  for (const char* tail : {"F1     Inhibit External Autoexec\r\n\nRETURN\tReturn To Main Menu\r\n",
                           "F1     Search For External Autoexec\r\n\nRETURN\tReturn To Main "
                           "Menu\r\n"}) {
    EXPECT_TRUE(contains(s.device().output_text(), tail)) << tail;
  }
}

TEST(AutoexecMenu, AnyNonzeroFlagInhibitsAndSearchWritesZero) {
  Scenario s;
  auto file = s.read_file("QV.EXE");
  // 0x80 has its low bit clear, so code that looks only for 1 or only at that bit would show the
  // wrong menu.
  file[test::edat_file_index(s.options(), autoexec::inhibit_external_offset)] = 0x80;
  s.write_file("QV.EXE", file);
  s.start().key(key::f(9)).mark("menu").key(key::f(1)).mark("searching");
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.text_at("menu"), menu_absent_inhibited);
  EXPECT_EQ(s.text_at("searching"), menu_absent_searching);
  // The one F1 press stores a plain 0; merely flipping a bit of 0x80 would leave the flag nonzero.
  EXPECT_EQ(saved_inhibit(s), 0);
}

TEST(AutoexecMacro, ReadingAFileAppendsItBehindThePrefix) {
  Scenario s;
  const Bytes before = mark_prefix(s);
  const Bytes macro = macro_file(300, 0x11);
  s.write_file("AUTOEXEC.MAC", macro);
  // RETURN at the name prompt takes the name offered between the angle brackets.
  s.start().key(key::f(9)).key(key::f(0)).mark("name prompt").key(key::ret).mark("read");
  s.key(key::f(2)).mark("inhibited").key(key::ret).key(key::ret).mark("leaving");
  s.keys("n").key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  // The prompt stands below the menu.
  EXPECT_EQ(s.at("name prompt").row_trimmed(1), "F0     Use Internal Autoexec");
  // The menu without a macro fills rows 1 to 4, which puts the prompt on row 6. With a macro it is
  // one row longer, and the prompt stands on row 7.
  EXPECT_EQ(s.at("name prompt").row_trimmed(6),
            "Enter File Name of Autoexec Macro: <A:AUTOEXEC.MAC>");
  EXPECT_EQ(s.text_at("read"), menu_present_searching);
  EXPECT_EQ(s.text_at("inhibited"), menu_present_inhibited);
  EXPECT_EQ(s.at("leaving").row_trimmed(1), exit_question);

  const SavedRegion saved = region_in(s, s.read_file("QV.EXE"));
  // 52 bytes of prefix and 300 of macro.
  EXPECT_EQ(saved.lengths[autoexec_area], 352);
  EXPECT_EQ(saved, with_macro(s, before, macro));
  // Spelled out apart from with_macro(), so a mistake in that helper cannot hide one in the
  // program.
  Bytes area = marked_prefix();
  area.insert(area.end(), macro.begin(), macro.end());
  EXPECT_EQ(saved.area(autoexec_area), area);
  EXPECT_EQ(saved_inhibit(s), 1);
  for (const char* tail : {"F2     Inhibit External Autoexec\r\n\nRETURN\tReturn To Main Menu\r\n",
                           "F2     Search For External Autoexec\r\n\nRETURN\tReturn To Main "
                           "Menu\r\n"}) {
    EXPECT_TRUE(contains(s.device().output_text(), tail)) << tail;
  }
}

TEST(AutoexecMacro, DoNotUseLeavesExactlyThePrefix) {
  Scenario s;
  const Bytes before = mark_prefix(s);
  s.write_file("AUTOEXEC.MAC", macro_file(300, 0x22));
  s.start().key(key::f(9)).key(key::f(0)).key(key::ret).mark("read").key(key::f(0));
  s.mark("not used").key(key::ret).key(key::ret).mark("leaving").keys("y");
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.text_at("read"), menu_present_searching);
  EXPECT_EQ(s.text_at("not used"), menu_absent_searching);
  // Reading a macro and dropping it again still counts as a change, although the area is back to
  // what was loaded.
  EXPECT_EQ(s.at("leaving").row_trimmed(1), exit_question);
  // "y" leaves without saving, so the file on disk must be the same byte for byte.
  EXPECT_EQ(s.read_file("QV.EXE"), before);

  // Saved, the region is the one the program loaded: 52 bytes, prefix and all.
  Scenario t;
  const Bytes loaded = mark_prefix(t);
  t.write_file("AUTOEXEC.MAC", macro_file(300, 0x22));
  t.start().key(key::f(9)).key(key::f(0)).key(key::ret).key(key::f(0));
  t.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(t.run(), exit_status::normal);
  const SavedRegion saved = region_in(t, t.read_file("QV.EXE"));
  EXPECT_EQ(saved.lengths[autoexec_area], autoexec::prefix_length);
  EXPECT_EQ(saved, region_in(t, loaded));
}

TEST(AutoexecMacro, ChangingToAShorterFileShrinksTheMacroAndKeepsItsName) {
  Scenario s;
  const Bytes before = mark_prefix(s);
  const Bytes shorter = macro_file(100, 0x33);
  s.write_file("AUTOEXEC.MAC", macro_file(300, 0x44));
  s.write_file("SHORT.MAC", shorter);
  s.start().key(key::f(9)).key(key::f(0)).key(key::ret);
  // From here the macro exists, so F1 changes it; in the menu without a macro F1 is the external
  // switch.
  s.key(key::f(1)).mark("first change").keys("short.mac\r");
  s.key(key::f(1));  // the name read last is offered; Ctrl-C changes nothing
  s.mark("second change").ctrl_c().mark("cancelled");
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("first change").row_trimmed(7),
            "Enter File Name of Autoexec Macro: <A:AUTOEXEC.MAC>");
  // The name typed as short.mac comes back in upper case and with its drive.
  EXPECT_EQ(s.at("second change").row_trimmed(7),
            "Enter File Name of Autoexec Macro: <A:SHORT.MAC>");
  EXPECT_EQ(s.text_at("cancelled"), menu_present_searching);

  const SavedRegion saved = region_in(s, s.read_file("QV.EXE"));
  // 52 + 100: the 200 bytes by which the macro shrank are gone from the area, not just unused.
  EXPECT_EQ(saved.lengths[autoexec_area], 152);
  EXPECT_EQ(saved, with_macro(s, before, shorter));
}

TEST(AutoexecMacro, ALongFileGrowsTheExecutable) {
  Scenario s;
  const Bytes before = s.read_file("QV.EXE");
  const Bytes macro = macro_file(7000, 0x55);
  s.write_file("AUTOEXEC.MAC", macro);
  s.start().key(key::f(9)).key(key::f(0)).key(key::ret).key(key::ret).key(key::f(12));
  s.key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  const Bytes saved_file = s.read_file("QV.EXE");
  const SavedRegion saved = region_in(s, saved_file);
  EXPECT_EQ(saved.lengths[autoexec_area], 7052);
  EXPECT_EQ(saved, with_macro(s, before, macro));
  // The header counts the 7000 bytes more, and the file holds them in whole pages.
  const std::uint32_t size = s.options().file_size + 7000;
  EXPECT_EQ(word_at(saved_file, 2), size % 512);
  EXPECT_EQ(word_at(saved_file, 4), (size + 511) / 512);
  EXPECT_EQ(saved_file.size(), (size + 511) / 512 * 512);
}

TEST(AutoexecMacro, AnEmptyFileRemovesTheMacro) {
  Scenario s;
  const Bytes before = mark_prefix(s);
  s.write_file("AUTOEXEC.MAC", macro_file(30, 0x66));
  s.write_file("EMPTY.MAC", {});
  // F0 reads the 30-byte macro, and F1 then replaces it by a file of no bytes. An empty macro is
  // the same as none, so the shorter menu comes back and the area is its prefix again.
  s.start().key(key::f(9)).key(key::f(0)).key(key::ret).key(key::f(1)).keys("empty.mac\r");
  s.mark("emptied").key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.text_at("emptied"), menu_absent_searching);
  EXPECT_EQ(region_in(s, s.read_file("QV.EXE")), region_in(s, before));
}

TEST(AutoexecMenu, InvalidKeyIsWrittenPlainlyAndLeadsToTheMainMenu) {
  Scenario s;
  s.write_file("AUTOEXEC.MAC", macro_file(10, 0x77));
  // F2 in the two-entry menu; then, with a macro, F3 in the three-entry one.
  s.start().key(key::f(9)).mark("two entries").key(key::f(2)).mark("refused in two");
  s.key(key::f(9)).mark("menu again").key(key::f(0)).key(key::ret).mark("three entries");
  s.key(key::f(3)).mark("refused in three").key(key::ret).mark("leaving").key(key::ret);
  // The exit question gets a RETURN here, not "y", and the run then ends as changes_lost instead
  // of normal.
  EXPECT_EQ(s.run(), exit_status::changes_lost);
  for (const auto& [before, refused] : {std::pair{"two entries", "refused in two"},
                                        std::pair{"three entries", "refused in three"}}) {
    const VirtualTerminal& screen = s.at(refused);
    EXPECT_EQ(screen.row_trimmed(1), " Invalid Key, Try Again") << refused;
    // Blank attributes over the full 80 columns mean plain text; the messages of a refused reading
    // are in reverse video, shown as 'r'.
    EXPECT_EQ(screen.row_attributes(1), std::string(80, ' ')) << refused;
    // The main menu stands below the message and takes the next key.
    EXPECT_EQ(screen.row_trimmed(2), "                        Quorvel Version 2.03 Configuration")
        << refused;
    EXPECT_EQ(screen.row_trimmed(10), "F6     Change Disk and File Parameters") << refused;
    // The count only grows during a run, so it is compared with the screen just before the bad
    // key: one ring more, no matter what rang earlier.
    EXPECT_EQ(screen.bell_count(), s.at(before).bell_count() + 1) << refused;
  }
  EXPECT_EQ(s.text_at("menu again"), menu_absent_searching);
  EXPECT_EQ(s.at("leaving").row_trimmed(1), exit_question);
}

TEST(AutoexecMenu, CtrlCAndTheEndOfInputLeave) {
  Scenario s;
  // Ctrl-C leads back to the main menu. The second F9 opens the editor again with no keys left, so
  // there it meets the end of input.
  s.start().key(key::f(9)).ctrl_c().mark("after the break").key(key::f(9));
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("after the break").row_trimmed(3), "F0     Change Flags");
  // The bound catches a menu that keeps asking for a key after the input has run out.
  EXPECT_LT(s.device().reads_after_end(), 10);
}

// One reading that must fail, with the macro present before it and the message and menu position
// that follow.
struct RefusedRead {
  // Also becomes the name of the test case, so it has to be unique and fit for an identifier.
  const char* what;
  std::size_t present;      // the macro read first, 0 for none
  std::size_t file_length;  // the file then read; 0 for no file
  std::size_t read_limit;   // 0: reads are whole
  const char* message;
  int menu_row;  // where the menu stands below the message
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of
// RefusedRead. A failing case is then printed by name, not as raw bytes.
void PrintTo(const RefusedRead& c, std::ostream* os) {
  *os << c.what;
}

class AutoexecRefused : public testing::TestWithParam<RefusedRead> {};

// A refused reading shows its message above the menu and leaves the macro as it was.
TEST_P(AutoexecRefused, KeepsTheMacro) {
  const RefusedRead& c = GetParam();
  Scenario s;
  const Bytes before = mark_prefix(s);
  // With c.present 0 this is empty, and with_macro() at the end then expects the prefix alone.
  const Bytes first = macro_file(c.present, 0x12);
  if (c.present != 0) s.write_file("FIRST.MAC", first);
  if (c.file_length != 0) s.write_file("AUTOEXEC.MAC", macro_file(c.file_length, 0x34));
  // The limit is tied to AUTOEXEC.MAC, so FIRST.MAC is still read whole and the macro to be kept
  // is really there.
  if (c.read_limit != 0) s.faults().read_short("AUTOEXEC.MAC", c.read_limit);
  const std::string first_name = "first.mac\r";
  const std::string name = "autoexec.mac\r";
  s.start().key(key::f(9));
  if (c.present != 0) s.key(key::f(0)).keys(first_name);
  // The entry that reads a file is F1 when a macro is present and F0 when there is none.
  s.key(key::f(c.present != 0 ? 1 : 0)).keys(name).mark("refused");
  s.key(key::ret).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  const VirtualTerminal& screen = s.at("refused");
  const std::string message = c.message;
  EXPECT_EQ(screen.row_trimmed(1), message);
  EXPECT_EQ(screen.row_attributes(1).substr(0, message.size()), std::string(message.size(), 'r'));
  // No bell of its own, and one LF alone after its CR LF: neither shows on the screen.
  if (message == "Error Reading Autoexec File") {
    EXPECT_TRUE(contains(s.device().output_text(), message + "\r\n\n"));
    EXPECT_FALSE(contains(s.device().output_text(), "\a" + message));
  }
  EXPECT_EQ(screen.row_trimmed(c.menu_row), c.present != 0 ? "F0     Do Not Use Internal Autoexec"
                                                           : "F0     Use Internal Autoexec");
  // The save after the refusal proves that no part of the refused file got into the area, neither
  // bytes nor length.
  EXPECT_EQ(region_in(s, s.read_file("QV.EXE")), with_macro(s, before, first));
}

// 8000 bytes over none and 7500 over 300 find no room, while ALongFileGrowsTheExecutable gets 7000
// in. The reads that break off cover a new file longer than, equal to and shorter than the present
// macro. The menu stands on row 4 below a reading error, one row lower than below the room
// message, because of that message's extra LF.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoexecRefused,
    testing::Values(
        RefusedRead{"missing", 0, 0, 0, "Error Reading Autoexec File", 4},
        RefusedRead{"too_large", 0, 8000, 0, "Not Enough Room In QV.EXE For This Change", 3},
        RefusedRead{"too_large_for_a_present_macro", 300, 7500, 0,
                    "Not Enough Room In QV.EXE For This Change", 3},
        RefusedRead{"longer_read_breaks_off", 0, 300, 100, "Error Reading Autoexec File", 4},
        RefusedRead{"equal_read_breaks_off", 300, 300, 100, "Error Reading Autoexec File", 4},
        RefusedRead{"shorter_read_breaks_off", 300, 100, 50, "Error Reading Autoexec File", 4}),
    [](const testing::TestParamInfo<RefusedRead>& p) { return std::string(p.param.what); });

TEST(AutoexecRefusal, ATooLargeFileIsNoChange) {
  Scenario s;
  s.write_file("AUTOEXEC.MAC", macro_file(8000, 0x01));
  // The first RETURN takes the offered name, the second leaves the editor and the third the
  // program. Nothing was changed, so no exit question may come in between.
  s.start().key(key::f(9)).key(key::f(0)).key(key::ret).key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_FALSE(contains(s.device().output_text(), exit_question));
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
}

}  // namespace
}  // namespace qv
