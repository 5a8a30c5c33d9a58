#include <gtest/gtest.h>

#include <string>

#include "editors/autoexec/autoexec_area.h"
#include "file_edat.h"
#include "program_folder.h"
#include "support/apply_cases.h"
#include "support/text.h"
#include "text_round_trip.h"

namespace qv {
namespace {

using AutoexecText = test::ProgramFolder;

// F9 the autoexec editor; F0 reads AUTOEXEC.MAC into an executable without a macro.
const std::string read_the_macro = "CR F9 F0 CR RETURN F12 RETURN";

class AutoexecTextRoundTrip : public test::TextRoundTrip {
 protected:
  // The executable the next actions start from: the delivered one with this macro read in.
  void start_with_macro(const std::string& macro) {
    write("AUTOEXEC.MAC", macro);
    write("keys.txt", read_the_macro);
    ASSERT_EQ(qvconfig({"--terminal=h19", "--keys", "keys.txt"}).status, 0);
    original = read("QV.EXE");
  }
};

TEST_F(AutoexecTextRoundTrip, TheMacroReadIsOneLinePerLine) {
  write("AUTOEXEC.MAC", "\x96 hello \r\n<b>\r\n");
  check_action(read_the_macro,
               "[autoexec]\n Internal Autoexec =\n-  |None\n+  |<F0> hello<Blank>\n"
               "+  |<<b>\n+  |\n");
  // A macro of one line that reads "None" is not taken for no macro.
  write("AUTOEXEC.MAC", "None");
  check_action(read_the_macro,
               "[autoexec]\n-Internal Autoexec = None\n+Internal Autoexec = <N>one\n");
  check_action("CR F9 F1 RETURN F12 RETURN",
               "[autoexec]\n-Inhibit External Autoexec = Off\n+Inhibit External Autoexec = On\n");
}

// Every byte value, lines ending in blanks and bare CRs and LFs: the text keeps them all.
TEST_F(AutoexecTextRoundTrip, AMacroOfEveryByteComesBackWhole) {
  std::string macro;
  for (int b = 0; b < 256; ++b) macro += static_cast<char>(b);
  macro += " \r\n\r\n \r\r\n\n\rNone";
  write("AUTOEXEC.MAC", macro);
  write("keys.txt", read_the_macro);
  ASSERT_EQ(qvconfig({"--terminal=h19", "--keys", "keys.txt"}).status, 0);
  const std::string dump = qvconfig({"--dump", "QV.EXE"}).out;
  // The lines between CR LFs, other bytes by their key names; a last line "None" is the text,
  // not an absent macro.
  const std::size_t from = dump.find("[autoexec]\nInternal Autoexec =\n  |<Null><CTRL-A>");
  ASSERT_NE(from, std::string::npos) << dump;
  const std::size_t to = dump.find("Inhibit External Autoexec", from);
  const std::string lines = dump.substr(from, to - from);
  for (const char* shown :
       {"<CTRL-Z><ESC><1C Hex>", ";<<=>", "~<DELETE><80 Hex>", "<94 Hex><HELP><F0>",
        "<S-Key 9><FA Hex>", "<FE Hex><FF Hex><Blank>\n  |\n  |<Blank><CR>\n  |<LF><CR>None\n"}) {
    EXPECT_TRUE(test::contains(lines, shown)) << shown;
  }
  // Those lines are the change, and they give the editor's bytes back.
  std::string diff = "[autoexec]\n Internal Autoexec =\n-  |None\n";
  for (std::size_t at = lines.find("  |"); at < lines.size(); at = lines.find('\n', at) + 1) {
    diff += "+" + lines.substr(at, lines.find('\n', at) + 1 - at);
  }
  write("QV.EXE", original);
  check_action(read_the_macro, diff);
}

TEST_F(AutoexecTextRoundTrip, AMacroChangedGrownAndEmptied) {
  start_with_macro("first\r\nsecond\r\nthird\r\n");
  // A shorter file read over it: only the lines that differ show.
  write("SHORT.MAC", "first\r\nthird\r\n");
  check_action("CR F9 F1 \"short.mac\" CR RETURN F12 RETURN",
               "[autoexec]\n Internal Autoexec =\n-  |second\n");
  // A long one grows the executable by whole pages.
  std::string long_macro;
  for (int line = 0; line < 100; ++line)
    long_macro += "line " + std::to_string(line) + " of 100\r\n";
  write("LONG.MAC", long_macro);
  std::string grown = "[autoexec]\n Internal Autoexec =\n-  |first\n-  |second\n-  |third\n";
  for (int line = 0; line < 100; ++line) grown += "+  |line " + std::to_string(line) + " of 100\n";
  check_action("CR F9 F1 \"long.mac\" CR RETURN F12 RETURN", grown);
  // "Do Not Use Internal Autoexec" leaves the prefix alone.
  check_action(
      "CR F9 F0 RETURN F12 RETURN",
      "[autoexec]\n Internal Autoexec =\n-  |first\n-  |second\n-  |third\n-  |\n+  |None\n");
}

TEST_F(AutoexecText, TheDumpOfTheDeliveredExecutable) {
  const auto dump = qvconfig({"--dump", "QV.EXE"});
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_TRUE(test::contains(
      dump.out, "\n[autoexec]\nInternal Autoexec = None\nInhibit External Autoexec = Off\n"))
      << dump.out;
}

// The 52 bytes in front of the macro are the word processor's: no field shows them, apply keeps
// them, the dump counts them among the kept bytes, and a diff tells when they differ.
TEST_F(AutoexecText, TheBytesInFrontOfTheMacroAreKeptAndCounted) {
  std::string marked = original;
  const std::size_t prefix = test::FileEdat(folder / "QV.EXE").area_index(edat::Area::autoexec);
  for (std::size_t i = 0; i < autoexec::prefix_length; i += 2) marked[prefix + i] = 'P';
  write("MARKED.EXE", marked);
  const auto diff = qvconfig({"--diff", "QV.EXE", "MARKED.EXE"});
  EXPECT_EQ(diff.status, 1);
  EXPECT_EQ(diff.out,
            "--- QV.EXE\n+++ MARKED.EXE\n# 26 bytes of EDAT that belong to no field differ as "
            "well\n");
  const auto kept = [this](const std::string& file) {
    const std::string dump = qvconfig({"--dump", file}).out;
    const std::size_t from = dump.find("\n# ") + 3;
    return std::stoul(dump.substr(from, dump.find(' ', from) - from));
  };
  write("macro.txt", "[autoexec]\nInternal Autoexec =\n  |abc\n");
  ASSERT_EQ(qvconfig({"--apply", "macro.txt", "MARKED.EXE"}).status, 0);
  const std::string with_macro = read("MARKED.EXE");
  EXPECT_EQ(with_macro.substr(prefix, autoexec::prefix_length + 3),
            marked.substr(prefix, autoexec::prefix_length) + "abc");
  EXPECT_EQ(kept("MARKED.EXE"), kept("QV.EXE"));
}

TEST_F(AutoexecText, AMacroTheEditorCouldNotTakeIsRefusedByLine) {
  std::string too_long = "[autoexec]\nInternal Autoexec =\n";
  for (int line = 0; line < 200; ++line) too_long += "  |" + std::string(60, 'x') + "\n";
  test::expect_refused(
      applying_to({"QV.EXE"}),
      {
          {"[autoexec]\nInternal Autoexec =\n  |fine\n  |<F13>\n",
           "bad.txt:2: expected on value line 2 (\"<F13>\"), a key name in <>, as in <CR> or <F0>, "
           "or << for \"<\""},
          {"[autoexec]\nInternal Autoexec = a<b\n",
           "bad.txt:2: expected on value line 1 (\"a<b\"), a key name"},
          // A "<" that ends the line has nothing behind it to read.
          {"[autoexec]\nInternal Autoexec =\n  |fine\n  |a<\n",
           "bad.txt:2: expected on value line 2 (\"a<\"), a key name"},
          {too_long,
           "bad.txt:2: expected a change that fits (Not Enough Room In QV.EXE For This Change)"},
          {"[autoexec]\nInhibit External Autoexec = Yes\n", "bad.txt:2: expected On or Off"},
      });
}

}  // namespace
}  // namespace qv
