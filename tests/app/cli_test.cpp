#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/device/key_codes.h"
#include "platform/terminal/host_key_tables.h"
#include "platform/terminal/ram_font.h"
#include "program_folder.h"
#include "support/png_reader.h"
#include "support/process.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::run_process;
using CommandLine = test::ProgramFolder;

template <std::size_t N>
std::string bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

const std::string banner =
    bytes("\x1by?\r\n\nQuorvel Configuration Program Version 2\0\0\0\0.03\0\r\n\n") +
    "Enter Drive Containing QV.EXE <A> : ";
const std::string menu =
    bytes("\t\t\tQuorvel Version 2\0\0\0\0.03\0 Configuration\r\n\n") +
    "F0     Change Flags\r\nF1     Change Colors\r\nF2     Change Display Format\r\n"
    "F3     Change Keyboard\r\nF4     Change Fonts\r\nF5     Change Commands\r\n"
    "F6     Change Disk and File Parameters\r\nF7     Change Numeric Parameters\r\n"
    "F8     Configure Printer\r\nF9     Create New Internal AUTOEXEC.MAC\r\n"
    "F10    Change Status Commands\r\n\r\nF12    Save New Configuration\r\n\n"
    "RETURN Exit Configuration Program\r\n";

TEST_F(CommandLine, KeyScriptSessionByteForByte) {
  write("keys.txt", "CR   # the drive prompt\nF12 RETURN\n");
  const auto r = qvconfig({"--terminal=h19", "--keys", "keys.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string expected = banner +
                               "\r\n\x1b"
                               "E\x1b"
                               "E" +
                               menu +
                               "\x1b"
                               "E" +
                               menu +
                               "\x1b"
                               "E\x1bx?";
  EXPECT_EQ(r.out, expected);
  // The save wrote the file back, with the configured flag set and padded to a page.
  const std::string saved = read("QV.EXE");
  EXPECT_EQ(saved.size() % 512, 0U);
  EXPECT_EQ(saved.substr(0, 512), original.substr(0, 512));
}

TEST_F(CommandLine, RawStandardInput) {
  struct Case {
    std::string input;
    int status;
    std::string ending;
  };
  const Case cases[] = {
      {"\r\r", 0, "\x1bx?"},
      {"\r\xa2\r", 0, "\x1bx?"},
      {"\x03", 130, "^C\r\n\x1bx?"},
      {"", 1, "\r\n\x1bx?"},
      {"z", 1, "\aZ:QV.EXE Not Found\r\n\x1bx?"},
      // The end of input in the main menu ends the program.
      {"\r", 0,
       "\x1b"
       "E\x1bx?"},
  };
  for (const Case& c : cases) {
    const auto r = qvconfig({"--terminal=h19"}, c.input);
    EXPECT_EQ(r.status, c.status) << c.input;
    ASSERT_GE(r.out.size(), c.ending.size());
    EXPECT_EQ(r.out.substr(r.out.size() - c.ending.size()), c.ending) << c.input;
  }
  EXPECT_EQ(read("QV.EXE"), original);
}

TEST_F(CommandLine, DriveMapping) {
  fs::create_directory(folder / "other");
  fs::rename(folder / "QV.EXE", folder / "other" / "QV.EXE");
  const auto r = qvconfig({"--terminal=h19", "--drive", "B=other"}, "b\r");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("F0     Change Flags"), std::string::npos);
  const auto missing = qvconfig({"--terminal=h19"}, "b");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("\aB:QV.EXE Not Found\r\n"), std::string::npos);
}

TEST_F(CommandLine, BadCommandLinesAreRefused) {
  write("bad.txt", "CR\nF12 F13\n");
  const std::vector<std::vector<std::string>> bad = {
      {"--frobnicate"},
      {"--terminal=vt100"},
      {"--drive", "B"},
      {"--drive", "B=/no/such/folder"},
      {"--keys", "missing.txt"},
      {"--keys", "bad.txt"},
      {"extra"},
  };
  for (const auto& args : bad) {
    const auto r = qvconfig(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_FALSE(r.err.empty()) << args[0];
    EXPECT_TRUE(r.out.empty()) << args[0];
  }
  const auto script = qvconfig({"--keys", "bad.txt"});
  EXPECT_NE(script.err.find("bad.txt:2"), std::string::npos) << script.err;
  EXPECT_EQ(read("QV.EXE"), original);
}

// The README's key-script example does what the README says it does.
TEST_F(CommandLine, TheReadmeKeyScriptTurnsTheTabFlagOn) {
  std::ifstream in(QV_README);
  const std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t section = readme.find("### Key scripts");
  ASSERT_NE(section, std::string::npos);
  const std::size_t start = readme.find("```\n", section);
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = readme.find("```\n", start + 4);
  ASSERT_NE(end, std::string::npos);
  write("tab-on.txt", readme.substr(start + 4, end - start - 4));
  write("look.txt", "CR F0 F0");

  const std::string off = "F3   Off   Tab Character Display";
  const std::string on = "F3   On    Tab Character Display";
  EXPECT_NE(qvconfig({"--terminal=h19", "--keys", "look.txt"}).out.find(off), std::string::npos);
  const auto r = qvconfig({"--terminal=h19", "--keys", "tab-on.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(read("QV.EXE"), original);
  EXPECT_NE(qvconfig({"--terminal=h19", "--keys", "look.txt"}).out.find(on), std::string::npos);
  EXPECT_NE(readme.find(on, end), std::string::npos) << "the README says what it changed";
}

const std::string tab_flag_toggle = "F0 F0 F3 RETURN RETURN RETURN RETURN RETURN RETURN ";

// The backup is the executable as loaded, made at the first save only; a later run never
// replaces it, and says so.
TEST_F(CommandLine, BackupKeepsTheLoadedExecutableAndNeverReplacesOne) {
  write("twice.txt", "CR " + tab_flag_toggle + "F12 " + tab_flag_toggle + "F12 RETURN");
  const auto plain = qvconfig({"--terminal=h19", "--keys", "twice.txt"});
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_FALSE(fs::exists(folder / "QV.BAK"));
  write("QV.EXE", original);

  write("on.txt", "CR " + tab_flag_toggle + "F12 RETURN");
  const auto first = qvconfig({"--terminal=h19", "--backup", "--keys", "on.txt"});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_TRUE(first.err.empty()) << first.err;
  const std::string tab_on = read("QV.EXE");
  EXPECT_NE(tab_on, original);
  EXPECT_EQ(read("QV.BAK"), original);

  // Two saves in one run: the backup is still the state before the first.
  write("QV.EXE", original);
  fs::remove(folder / "QV.BAK");
  const auto both = qvconfig({"--terminal=h19", "--backup", "--keys", "twice.txt"});
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(read("QV.BAK"), original);
  EXPECT_NE(read("QV.EXE"), tab_on);

  write("QV.EXE", tab_on);
  const auto again = qvconfig({"--terminal=h19", "--backup", "--keys", "on.txt"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(read("QV.BAK"), original);
  EXPECT_NE(again.err.find("QV.BAK existed already and was kept"), std::string::npos) << again.err;
  EXPECT_NE(read("QV.EXE"), tab_on);
}

// A backup that cannot be written stops the save: the user asked not to lose the old state.
TEST_F(CommandLine, ABackupThatCannotBeWrittenStopsTheSave) {
  fs::create_directory(folder / "QV.BAK");
  write("on.txt", "CR " + tab_flag_toggle + "F12 RETURN Y");
  const auto r = qvconfig({"--terminal=h19", "--backup", "--keys", "on.txt"});
  EXPECT_NE(r.out.find("Error Writing QV.EXE"), std::string::npos);
  EXPECT_EQ(read("QV.EXE"), original);
  EXPECT_TRUE(fs::is_directory(folder / "QV.BAK"));
}

// What is not a script is refused before anything runs, without reading it: /dev/zero never ends,
// a pipe without a writer never answers.
TEST_F(CommandLine, KeyScriptsThatAreNoFilesOrTooLargeAreRefused) {
  fs::create_directory(folder / "folder");
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  write("huge.txt", "");
  fs::resize_file(folder / "huge.txt", (std::uintmax_t{4} << 20) + 1);
  const struct {
    const char* script;
    const char* says;
  } cases[] = {
      {"/dev/zero", "not a regular file"}, {"folder", "a folder, not a file"},
      {"pipe", "not a regular file"},      {"huge.txt", "larger than 4 MiB"},
      {"missing.txt", "No such file"},
  };
  for (const auto& c : cases) {
    const auto r = qvconfig({"--terminal=h19", "--keys", c.script}, "\r\r");
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_NE(r.err.find(std::string("key script ") + c.script), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << c.script;
  }
  // Just within the bound, a script runs: 4 MiB of blanks and a comment end it at the drive
  // prompt.
  write("large.txt", std::string((std::size_t{4} << 20) - 7, ' ') + "\n# end");
  const auto r = qvconfig({"--terminal=h19", "--keys", "large.txt"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "qvconfig: input ended at the drive prompt; nothing was loaded or written\n");
  EXPECT_EQ(read("QV.EXE"), original);
}

// The screenshot shows the screen in front of the user when the program last waited for a key:
// the main menu, whether it ends by RETURN there or by a drive's CR and then RETURN, never the
// clear screen of the way out. Its first line is the menu's title, in the program's font.
TEST_F(CommandLine, ScreenshotOfTheLastScreen) {
  const std::string title = "Quorvel Version 2.03 Configuration";
  for (const char* script : {"CR RETURN", "CR F11 RETURN"}) {
    write("keys.txt", script);
    fs::remove(folder / "menu.png");
    const auto r = qvconfig({"--terminal=h19", "--keys", "keys.txt", "--screenshot=menu.png"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto picture = test::read_png(folder / "menu.png");
    ASSERT_TRUE(picture) << script;
    ASSERT_EQ(picture->width, 640);
    ASSERT_EQ(picture->height, 400);
    // Three tabs put the title at column 25 of row 1; cells are 8 x 16 pixels.
    for (std::size_t i = 0; i < title.size(); ++i) {
      const CellGlyph glyph = text_cell_glyph(static_cast<std::uint8_t>(title[i]));
      const int left = (24 + static_cast<int>(i)) * 8;
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
          const bool font = (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
          ASSERT_EQ(picture->lit(left + x, y), font)
              << script << ": '" << title[i] << "' at pixel " << x << "," << y;
        }
      }
    }
    // Nothing left of the title, and the first entry below it.
    for (int x = 0; x < 24 * 8; ++x) ASSERT_FALSE(picture->lit(x, 5)) << x;
    bool entry = false;
    for (int x = 0; x < 8 && !entry; ++x) {
      for (int y = 2 * 16; y < 3 * 16; ++y) entry = entry || picture->lit(x, y);
    }
    EXPECT_TRUE(entry) << "no \"F0     Change Flags\" on row 3";
  }
  const auto failed =
      qvconfig({"--terminal=h19", "--keys", "keys.txt", "--screenshot=/no/such/folder/x.png"});
  EXPECT_NE(failed.err.find("cannot write the screenshot"), std::string::npos);
}

// --help fits one screen of 80 x 24 with the prompt after it; the full key maps and the script
// notation are behind --help-keys.
TEST_F(CommandLine, HelpAndVersion) {
  const auto help = qvconfig({"--help"});
  EXPECT_EQ(help.status, 0);
  std::size_t lines = 0;
  for (std::size_t at = 0, end; (end = help.out.find('\n', at)) != std::string::npos;
       at = end + 1) {
    ++lines;
    EXPECT_LE(end - at, 80U) << help.out.substr(at, end - at);
  }
  EXPECT_LE(lines, 23U) << help.out;
  EXPECT_NE(help.out.find("--keys FILE"), std::string::npos);
  EXPECT_NE(help.out.find("--help-keys"), std::string::npos);
  EXPECT_NE(help.out.find("Alt-?"), std::string::npos);
  EXPECT_EQ(qvconfig({"-h"}).out, help.out);
  // The Alt letters it lists are the key map's, in order: "Alt-g h ... u are F0 to F12".
  const std::size_t from = help.out.find("Alt-g");
  const std::size_t to = help.out.find(" are F0 to F12");
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to) << help.out;
  std::string listed;
  for (const char c : help.out.substr(from + 4, to - from - 4)) {
    if (c >= 'a' && c <= 'z') listed += c;
  }
  std::string mapped;
  for (const KeyHelpRow& row : key_map_help_rows(HostKeyboard::Pc)) {
    if (row.host_key.size() == 5 && row.host_key.starts_with("Alt-") && row.code >= key::f(0) &&
        row.code <= key::f(12)) {
      mapped += row.host_key[4];
    }
  }
  EXPECT_EQ(listed, mapped);

  const auto keys = qvconfig({"--help-keys"});
  EXPECT_EQ(keys.status, 0);
  EXPECT_NE(keys.out.find("^C"), std::string::npos);
  EXPECT_NE(keys.out.find("Page Up         F0"), std::string::npos);
  EXPECT_NE(keys.out.find("ESC v           HELP"), std::string::npos);
  EXPECT_NE(keys.out.find("Alt-v           HELP"), std::string::npos);
  EXPECT_NE(keys.out.find("Alt-Shift-v     S-HELP"), std::string::npos);
  EXPECT_NE(keys.out.find("Alt-?"), std::string::npos);

  const auto version = qvconfig({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("2.03"), std::string::npos);
  // The licence's notice, as GNU programs give theirs.
  EXPECT_NE(version.out.find("\nCopyright (C) 2027 The qvconfig developers\nLicense MIT: "),
            std::string::npos)
      << version.out;
  EXPECT_NE(version.out.find("\nThere is NO WARRANTY, to the extent permitted by law.\n"),
            std::string::npos);
  EXPECT_EQ(qvconfig({"-V"}).out, version.out);
  EXPECT_EQ(qvconfig({"-x"}).status, 2);
}

}  // namespace
}  // namespace qv
