#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_folder.h"
#include "support/apply_cases.h"
#include "support/text.h"
#include "text_round_trip.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using ConfigText = test::ProgramFolder;

const std::string tab_flag_on = "CR F0 F0 F3 RETURN RETURN RETURN RETURN RETURN RETURN F12 RETURN";
// F1 colours, F3 the error message colour: foreground 2 (Red), background 7 (White).
const std::string error_colour_red_on_white = "CR F1 F3 2 7 RETURN F12 RETURN";

// F2 display, F0 the main screen, F2 its error line: 5.
const std::string error_line_five = "CR F2 F0 F2 5 CR RETURN RETURN F12 RETURN";

// Dump, then apply the unchanged dump: no byte changes and the file is not even rewritten; the
// dump says how many bytes it does not show and that they are kept.
TEST_F(ConfigText, TheUnchangedDumpAppliedChangesNoByte) {
  const auto dump = qvconfig({"--dump", "QV.EXE"});
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_TRUE(test::contains(dump.out, "[flags]\nIC = Off\n"));
  EXPECT_TRUE(test::contains(dump.out, "[colours]\nDisplay Color = White on Blue\n"));
  EXPECT_TRUE(test::contains(dump.out, "bytes of EDAT belong to no field below; they are kept"));
  write("dump.txt", dump.out);
  const auto before = fs::last_write_time(folder / "QV.EXE");
  const auto applied = qvconfig({"--apply", "dump.txt", "QV.EXE"});
  EXPECT_EQ(applied.status, 0) << applied.err;
  EXPECT_EQ(read("QV.EXE"), original);
  EXPECT_EQ(fs::last_write_time(folder / "QV.EXE"), before);

  const auto json = qvconfig({"--dump=json", "QV.EXE"});
  EXPECT_EQ(json.status, 0);
  EXPECT_TRUE(test::contains(json.out, "\"flags\": {\n      \"IC\": false,"));
  EXPECT_TRUE(test::contains(json.out, "\"Display Color\": \"White on Blue\""));
}

// An editor's action, then: the diff shows exactly that change, and its fields applied give
// the editor's bytes.
using ConfigTextRoundTrip = test::TextRoundTrip;
TEST_F(ConfigTextRoundTrip, AnEditorsChangeIsTheDiffAndApplyingItGivesTheSameBytes) {
  check_action(tab_flag_on, "[flags]\n-Tab Character Display = Off\n+Tab Character Display = On\n");
  check_action(error_colour_red_on_white,
               "[colours]\n-Error Message Color = White on Red\n+Error Message Color = Red on "
               "White\n");
  check_action(error_line_five,
               "[display]\n-Main Screen Error Line Position = 12\n+Main Screen Error Line "
               "Position = 5\n");
}

// A fault anywhere in the text is told with its line and what was expected, and no file is
// written, not even those the text could have changed.
TEST_F(ConfigText, FaultsAreToldByLineAndNothingIsWritten) {
  test::expect_refused(
      applying_to({"OTHER.EXE", "QV.EXE"}),
      {
          {"[flags]\nIC = On\nQuiet = Maybe\n", "bad.txt:3: expected On or Off, not \"Maybe\""},
          {"[flags]\nIC = On\n[numbers]\n", "bad.txt:3: expected a section line, one of [flags, "},
          {"IC = On\n", "bad.txt:1: expected a [section] line before the first field"},
          {"[flags]\nFrobnicate = On\n", "bad.txt:2: expected the name of a field of [flags]"},
          {"[flags]\nIC = On\n# twice\nIC = Off\n",
           "bad.txt:4: expected each field once; \"IC\" was given on line 2 already"},
          {"[flags]\nIC On\n", "bad.txt:2: expected a line \"Name = Value\""},
          // The colour editor's own rules: the first three entries never take a black foreground,
          // nor a background that is not made of the foreground's colours; no entry takes a
          // background equal to its foreground.
          {"[flags]\nIC = On\n[colours]\nDisplay Color = Black on White\n",
           "bad.txt:4: expected a pair this entry takes"},
          {"[colours]\nStatus Color = Cyan on Red\n",
           "bad.txt:2: expected a pair this entry takes"},
          {"[colours]\nError Line Color = Red on Red\n",
           "bad.txt:2: expected a pair this entry takes"},
          {"[colours]\nError Line Color = Red\n",
           "bad.txt:2: expected a foreground and a background colour"},
          // The display pages' rules: lines 1 to 25, and Off only for the single lines.
          {"[display]\nMain Screen Error Line Position = 26\n",
           "bad.txt:2: expected a line 1 to 25, or Off (0), not \"26\""},
          {"[display]\nSPLIT Screen 2 First Line Number = Off\n",
           "bad.txt:2: expected a number 1 to 25"},
          {"[display]\nSPLIT Screen 2 Number of Display Lines = 0\n",
           "bad.txt:2: expected a number 1 to 25"},
          {"[display]\nSPLIT Screen 2 Number of Display Lines = 3x\n",
           "bad.txt:2: expected a number 1 to 25"},
      });
  // The display pages' limits, taken.
  test::expect_taken(applying_to({"OTHER.EXE", "QV.EXE"}),
                     {
                         "[display]\nMain Screen Error Line Position = 25\n",
                         "[display]\nMain Screen Error Line Position = 1\n",
                         "[display]\nSPLIT Screen 2 First Line Number = 25\n",
                         "[display]\nSPLIT Screen 2 Number of Display Lines = 1\n",
                         "[display]\nSPLIT Screen 2 Number of Display Lines = 25\n",
                     });
  write("QV.EXE", original);
  write("OTHER.EXE", original);
  // A pair the rules allow, with names in any case, and a file that is no executable.
  write("good.txt",
        "[colours]\nStatus Color = yellow ON red\nError Line Color = Red on Black\n"
        "[display]\nMain Screen Separator 1 Position = 0\nMain Screen Separator 3 Position = 25\n");
  write("NOTES.TXT", "not an executable");
  EXPECT_EQ(qvconfig({"--apply", "good.txt", "QV.EXE", "NOTES.TXT"}).status, 1);
  EXPECT_EQ(read("QV.EXE"), original);
  EXPECT_EQ(qvconfig({"--apply", "good.txt", "QV.EXE", "OTHER.EXE"}).status, 0);
  const auto dump = qvconfig({"--dump", "OTHER.EXE"}).out;
  EXPECT_TRUE(test::contains(dump, "\nStatus Color = Yellow on Red\n")) << dump;
  EXPECT_TRUE(test::contains(dump, "\nError Line Color = Red on Black\n")) << dump;
  EXPECT_TRUE(test::contains(dump, "\nMain Screen Separator 1 Position = Off\n")) << dump;
  EXPECT_TRUE(test::contains(dump, "\nMain Screen Separator 3 Position = 25\n")) << dump;
  EXPECT_EQ(read("QV.EXE"), read("OTHER.EXE"));
}

TEST_F(ConfigText, CommandLinesOfTheFileCommands) {
  EXPECT_EQ(qvconfig({"--diff", "QV.EXE", "QV.EXE"}).status, 0);
  EXPECT_EQ(qvconfig({"--diff", "QV.EXE", "MISSING.EXE"}).status, 2);
  EXPECT_EQ(qvconfig({"--dump", "MISSING.EXE"}).status, 1);
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--dump"},
           {"--dump", "--section"},
           {"--apply", "dump.txt", "--section=flags", "QV.EXE"},
           {"--dump=xml", "QV.EXE"},
           {"--diff", "QV.EXE"},
           {"--apply", "dump.txt"},
           {"--dump", "--diff", "QV.EXE", "QV.EXE"},
       }) {
    const auto r = qvconfig(bad);
    EXPECT_EQ(r.status, 2) << bad[0];
    EXPECT_FALSE(r.err.empty()) << bad[0];
  }
}

}  // namespace
}  // namespace qv
