#include <gtest/gtest.h>

#include <string>

#include "program_folder.h"
#include "support/apply_cases.h"
#include "support/text.h"
#include "text_round_trip.h"

namespace qv {
namespace {

using NumericText = test::ProgramFolder;
using NumericTextRoundTrip = test::TextRoundTrip;

// From the drive prompt into the numeric menu, one of its editors, its pages; back to the main
// menu, save, leave.
std::string numeric(const std::string& keys) {
  return "CR F7 " + keys + " RETURN F12 RETURN";
}

TEST_F(NumericTextRoundTrip, EachKindOfParameterAsItsPageShowsIt) {
  // Characters by their key names: ESC and two digits, and RETURN, which is CR.
  check_action(numeric("F0 F0 ESC 4 1 F5 RETURN RETURN RETURN RETURN"),
               "[numeric]\n-Superscript Display Character = CTRL-U\n+Superscript Display "
               "Character = A\n-Backspace Display Character = BS\n+Backspace Display Character = "
               "CR\n");
  check_action(numeric("F0 RETURN F1 ESC 2 7 RETURN RETURN"),
               "[numeric]\n-Header Filename Character = $\n+Header Filename Character = '\n");
  // Bytes and words in decimal; the name the byte and the word pages share is told apart.
  check_action(numeric("F1 F10 \"255\" CR F5 \"7\" CR RETURN RETURN RETURN"),
               "[numeric]\n-Macro Error Display Value (Byte) = 20\n+Macro Error Display Value "
               "(Byte) = 7\n-Directory Attribute Display Mask = 0\n+Directory Attribute Display "
               "Mask = 255\n");
  check_action(numeric("F2 F8 \"65535\" CR RETURN F10 \"7\" CR RETURN"),
               "[numeric]\n-Macro Error Display Value (Word) = 4000\n+Macro Error Display Value "
               "(Word) = 65535\n-Extra Reserved Buffer Space = 0\n+Extra Reserved Buffer Space = "
               "7\n");
}

TEST_F(NumericText, TheDeliveredParametersAsTheDumpShowsThem) {
  const auto dump = qvconfig({"--dump", "QV.EXE"});
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_TRUE(test::contains(dump.out, "[numeric]\nSuperscript Display Character = CTRL-U\n"));
  EXPECT_TRUE(test::contains(dump.out,
                             "\nVariable Character = @\nMark Line Character = ^\n"
                             "Header Page Character = #\nHeader Filename Character = $\n"
                             "Header Time Character = %\n"));
  EXPECT_TRUE(test::contains(dump.out,
                             "\nEnd Of Paragraph Character = D0 Hex\n"
                             "Immediate Character = CTRL-Z\n"));
  EXPECT_TRUE(
      test::contains(dump.out, "\nCommand Copy Character = ?\nPrint Horizontal Pitch = 0\n"));
  EXPECT_TRUE(test::contains(dump.out, "\nMacro Error Display Value (Byte) = 20\n"));
  EXPECT_TRUE(test::contains(dump.out, "\nStatus SET position = 72\nStatus IC position = 79\n"));
  EXPECT_TRUE(test::contains(dump.out,
                             "\nSuper Enhance Special Font 6 = 170\nReserved = 0\n"
                             "Left Margin = 1\nRight Margin = 75\n"));
  EXPECT_TRUE(test::contains(dump.out,
                             "\nMacro Error Display Value (Word) = 4000\n"
                             "Print Ready Wait Value = 5000\n"));
  EXPECT_TRUE(test::contains(dump.out, "\nExtra Reserved Buffer Space = 0\n"));
}

// Names in any case and any code in its "Hex" form are taken as the page takes ESC and two
// digits; a number is decimal digits.
TEST_F(NumericText, HandEditsApplyInThePagesWords) {
  write("edit.txt",
        "[numeric]\nSuperscript Display Character = ctrl-a\nVariable Character = 41 hex\n"
        "Mark Line Character = Blank\nPrinter Pad Character = 007\nRight Margin = 65535\n");
  const auto applied = qvconfig({"--apply", "edit.txt", "QV.EXE"});
  ASSERT_EQ(applied.status, 0) << applied.err;
  write("ORIGINAL.EXE", original);
  EXPECT_EQ(qvconfig({"--diff", "ORIGINAL.EXE", "QV.EXE"}).out,
            "--- ORIGINAL.EXE\n+++ QV.EXE\n[numeric]\n-Superscript Display Character = CTRL-U\n"
            "+Superscript Display Character = CTRL-A\n-Variable Character = @\n"
            "+Variable Character = A\n-Mark Line Character = ^\n+Mark Line Character = Blank\n"
            "-Printer Pad Character = 0\n+Printer Pad Character = 7\n-Right Margin = 75\n"
            "+Right Margin = 65535\n");
}

// What the pages refuse apply refuses, and what they take at their limits it takes.
TEST_F(NumericText, WhatThePagesRefuseApplyRefusesAndItsLimitsItTakes) {
  test::expect_refused(
      applying_to({"QV.EXE", "OTHER.EXE"}),
      {
          // A byte page takes 0 to 255; the number entry takes digits only.
          {"[numeric]\nHidden File Mask = 256\n",
           "bad.txt:2: expected a number 0 to 255, not \"256\""},
          {"[numeric]\nHidden File Mask = -1\n", "bad.txt:2: expected a number 0 to 255"},
          {"[numeric]\nHidden File Mask =\n", "bad.txt:2: expected a number 0 to 255, not \"\""},
          // Where the entry would wrap at 16 bits, the text refuses.
          {"[numeric]\nRight Margin = 65536\n", "bad.txt:2: expected a number 0 to 65535"},
          {"[numeric]\nRight Margin = 7x\n", "bad.txt:2: expected a number 0 to 65535"},
          {"[numeric]\nRight Margin = +7\n", "bad.txt:2: expected a number 0 to 65535"},
          {"[numeric]\nImmediate Character = CTRL\n", "bad.txt:2: expected a key name as the page"},
          {"[numeric]\nImmediate Character = 4G Hex\n",
           "bad.txt:2: expected a key name as the page"},
          {"[numeric]\nMacro Error Display Value = 5\n", "bad.txt:2: expected the name of a field"},
      });
  test::expect_taken(applying_to({"QV.EXE", "OTHER.EXE"}),
                     {
                         "[numeric]\nHidden File Mask = 255\n",
                         "[numeric]\nRight Margin = 65535\n",
                         "[numeric]\nRight Margin = 0\n",
                     });
}

}  // namespace
}  // namespace qv
