/*
 * Drives the whole program from its drive prompt through keys queued in advance and compares what
 * comes out: the raw output bytes, the emulated screen, the exit status and the executable on the
 * drive. Files and faults are set up and keys queued before run(), which plays them to the end;
 * the output is read only afterwards. Tests that are not about the prompt answer it with start(),
 * while the prompt's own tests type its keys themselves. A start that succeeds is left with RETURN
 * at the main menu.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "image/edat_map.h"
#include "shell/program.h"
#include "support/scenario.h"

namespace qv {
namespace {

using test::Scenario;

// Texts with NUL bytes inside, as the version field leaves them.
template <std::size_t N>
std::string bytes(const char (&text)[N]) {
  // N counts the literal's closing NUL, hence N - 1. Building the string from the pointer alone
  // would stop at the first NUL inside, so the title would end at "Version 2".
  return std::string(text, N - 1);
}

const std::string banner =
    bytes("\x1by?\r\n\nQuorvel Configuration Program Version 2\0\0\0\0.03\0\r\n\n");

TEST(Startup, BannerPromptAndMainMenuByteForByte) {
  Scenario s;
  s.start().key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  const std::string out = s.device().output_text();
  const std::string prompt = "Enter Drive Containing QV.EXE <A> : \r\n";
  // Fatal on a mismatch, because the substr calls below start behind the banner and would throw on
  // output shorter than it.
  ASSERT_EQ(out.substr(0, banner.size()), banner);
  EXPECT_EQ(out.substr(banner.size(), prompt.size()), prompt);
  // The literal is split after \x1b because E is a hex digit and would be taken into the escape.
  // Only this part holds NULs, so only it goes through bytes().
  const std::string menu = bytes(
                               "\x1b"
                               "E\x1b"
                               "E\t\t\tQuorvel Version 2\0\0\0\0.03\0 Configuration\r\n\n") +
                           "F0     Change Flags\r\n"
                           "F1     Change Colors\r\n"
                           "F2     Change Display Format\r\n"
                           "F3     Change Keyboard\r\n"
                           "F4     Change Fonts\r\n"
                           "F5     Change Commands\r\n"
                           "F6     Change Disk and File Parameters\r\n"
                           "F7     Change Numeric Parameters\r\n"
                           "F8     Configure Printer\r\n"
                           "F9     Create New Internal AUTOEXEC.MAC\r\n"
                           "F10    Change Status Commands\r\n"
                           "\r\n"
                           "F12    Save New Configuration\r\n\n"
                           "RETURN Exit Configuration Program\r\n";
  EXPECT_EQ(out.substr(banner.size() + prompt.size(), menu.size()), menu);
  // RETURN right after start-up ends without a question.
  EXPECT_EQ(out.substr(banner.size() + prompt.size() + menu.size()),
            "\x1b"
            "E\x1bx?");
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
}

TEST(Startup, MainMenuOnTheScreen) {
  Scenario s;
  s.start().mark("main menu").key(key::ret);
  s.run();
  const VirtualTerminal& menu = s.at("main menu");
  // Three tabs reach column 24 and the NULs take no cell, so "2" and ".03" meet. The title's
  // second line feed leaves row 2 blank, which puts F0 on row 3 and F10 on row 13.
  EXPECT_EQ(menu.row_trimmed(1), "                        Quorvel Version 2.03 Configuration");
  EXPECT_EQ(menu.row_trimmed(3), "F0     Change Flags");
  EXPECT_EQ(menu.row_trimmed(13), "F10    Change Status Commands");
  EXPECT_EQ(menu.row_trimmed(14), "");
  EXPECT_EQ(menu.row_trimmed(15), "F12    Save New Configuration");
  EXPECT_EQ(menu.row_trimmed(17), "RETURN Exit Configuration Program");
  EXPECT_EQ(s.screen().session_starts(), 1);
  EXPECT_EQ(s.screen().session_ends(), 1);
}

TEST(Startup, DriveLetterChoosesTheFolder) {
  Scenario s;
  const auto folder_b = s.add_drive('B');
  std::filesystem::copy_file(s.folder() / "QV.EXE", folder_b / "qv.exe");
  // With the copy on A gone, the menu can only come from drive B, whose file name is in lower
  // case.
  std::filesystem::remove(s.folder() / "QV.EXE");
  s.keys("b").key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_NE(s.device().output_text().find("F0     Change Flags"), std::string::npos);
}

TEST(Startup, DriveKeyIsTakenAsItComes) {
  struct Case {
    std::string keys;
    std::string message;
  };
  const Case cases[] = {
      // "1" gives drive number 0xD1, and its letter in the message is 0x11.
      {"1", "\a\x11:QV.EXE Not Found\r\n"},
      {"c", "\aC:QV.EXE Not Found\r\n"},
      // A missing QVDEMO.EXE gives the same words.
      {"^", "\aA:QV.EXE Not Found\r\n"},
      {"^^c", "\aC:QV.EXE Not Found\r\n"},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.keys(c.keys);
    // A caret only brings the prompt up again, so a case ending in one still needs RETURN to take
    // drive A. A letter or digit answers the prompt by itself.
    if (c.keys.back() == '^') s.key(key::ret);
    EXPECT_EQ(s.run(), exit_status::not_loaded) << c.keys;
    const std::string out = s.device().output_text();
    EXPECT_NE(out.find(c.message), std::string::npos) << c.keys;
    // The closing sequence is sent after a failed load too.
    EXPECT_EQ(out.substr(out.size() - 3), "\x1bx?");
  }
}

TEST(Startup, CaretAsksForTheDemonstrationEdition) {
  Scenario s;
  std::filesystem::rename(s.folder() / "QV.EXE", s.folder() / "QVDEMO.EXE");
  // The first RETURN accepts drive A at the second prompt, the next one leaves the main menu.
  s.keys("^").key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  const std::string out = s.device().output_text();
  // The first prompt is followed by a bare carriage return, so the second is written over it: its
  // 38 characters cover the first one's 36.
  EXPECT_NE(
      out.find("Enter Drive Containing QV.EXE <A> : \rEnter Drive Containing QVDEMO.EXE <A> \r\n"),
      std::string::npos);
  EXPECT_NE(out.find("F0     Change Flags"), std::string::npos);
}

TEST(Startup, CtrlCOrEndOfInputAtTheDrivePromptEnds) {
  Scenario s;
  s.device().ctrl_c();
  EXPECT_EQ(s.run(), exit_status::interrupted);
  EXPECT_EQ(s.screen().session_ends(), 1);
  const std::string out = s.device().output_text();
  EXPECT_EQ(out.substr(out.size() - 7), "^C\r\n\x1bx?");
  EXPECT_EQ(out.find("Change Flags"), std::string::npos);

  // No key at all: input that runs out counts as not loaded, unlike Ctrl-C, which has a status of
  // its own.
  Scenario t;
  EXPECT_EQ(t.run(), exit_status::not_loaded);
}

// Flipping one byte is enough to stop the match, provided that `at` lies within the signature. The
// vector is taken by value, so the caller's bytes stay as they were.
std::vector<std::uint8_t> without_signature(std::vector<std::uint8_t> exe, std::size_t at) {
  exe[at] ^= 0xFF;
  return exe;
}

TEST(Startup, RefusedExecutables) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string message;
  };
  const demo::Options plain;
  const std::size_t edat = test::edat_file_index(plain, 0);
  demo::Options old_version;
  old_version.version = {2, 2, 0};
  demo::Options suffix;
  suffix.version = {2, 3, 'a'};
  // The only signature lies so close to the tail's end that its area table would lie beyond.
  auto near_end = without_signature(demo::make_demo_exe(plain), edat);
  // The real signature was spoilt first; left intact, it would be found before this one and the
  // file would load.
  const std::size_t last = near_end.size() - 100;
  std::copy(edat::signature.begin(), edat::signature.end(),
            near_end.begin() + static_cast<long>(last));
  // A signature cut off by the end of the file is no match.
  auto cut = without_signature(demo::make_demo_exe(plain), edat);
  std::copy_n(edat::signature.begin(), 10, cut.end() - 10);
  auto broken_table = demo::make_demo_exe(plain);
  // The signature and version stay intact, so the load gets as far as checking the table.
  broken_table[test::edat_file_index(plain, edat::area_start + 8)] ^= 0x01;

  // The two version messages differ in one letter: "of" when no usable signature is found, "Of"
  // when one is found but the version behind it is not accepted. The 19999-byte file is one byte
  // short of the 20000-byte tail.
  const Case cases[] = {
      {"shorter than the tail", std::vector<std::uint8_t>(19999, 0), "\aError Reading QV.EXE\r\n"},
      {"shorter than the header", std::vector<std::uint8_t>(100, 0), "\aError Reading QV.EXE\r\n"},
      {"no signature", without_signature(demo::make_demo_exe(plain), edat),
       "\aIncorrect Version of Quorvel\r\n"},
      {"signature near the end", near_end, "\aIncorrect Version of Quorvel\r\n"},
      {"signature cut off", cut, "\aIncorrect Version of Quorvel\r\n"},
      {"old version", demo::make_demo_exe(old_version), "\aIncorrect Version Of Quorvel\r\n"},
      {"other suffix", demo::make_demo_exe(suffix), "\aIncorrect Version Of Quorvel\r\n"},
      {"area table off its chain", broken_table, "\aInvalid Area Table In QV.EXE\r\n"},
  };
  for (const Case& c : cases) {
    Scenario s;
    s.write_file("QV.EXE", c.bytes);
    // The RETURN is left over when the file is refused. Were it accepted, this key would leave the
    // menu and the status would be normal.
    s.start().key(key::ret);
    EXPECT_EQ(s.run(), exit_status::not_loaded) << c.what;
    const std::string out = s.device().output_text();
    EXPECT_NE(out.find(c.message), std::string::npos) << c.what;
    EXPECT_EQ(out.find("Change Flags"), std::string::npos) << c.what;
    EXPECT_EQ(s.read_file("QV.EXE"), c.bytes) << c.what;
  }
}

TEST(Startup, ShortReadOfTheTailIsAReadError) {
  Scenario s;
  // The file on the drive keeps its full size; only the read falls one byte short of the 20000
  // asked for.
  s.faults().read_short("QV.EXE", 19999);
  s.start();
  EXPECT_EQ(s.run(), exit_status::not_loaded);
  EXPECT_NE(s.device().output_text().find("\aError Reading QV.EXE\r\n"), std::string::npos);
}

TEST(Startup, EarlierOfTwoSignaturesIsUsed) {
  demo::Options later;
  // This puts the second signature 6358 + 3909 + 20 = 10287 bytes behind the first, where it must
  // not disturb the load.
  later.second_signature_index = later.edat_index + 0x18D6 + 3909 + 20;
  Scenario s(later);
  s.start().key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);

  demo::Options earlier;
  // Now the extra signature comes first and the bytes behind it are no accepted version. The load
  // fails there and does not go on to the real one.
  earlier.second_signature_index = 100;
  Scenario t(earlier);
  t.start().key(key::ret);
  EXPECT_EQ(t.run(), exit_status::not_loaded);
  EXPECT_NE(t.device().output_text().find("Incorrect Version Of Quorvel"), std::string::npos);
}

}  // namespace
}  // namespace qv
