#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/apply_cases.h"
#include "support/text.h"
#include "text_round_trip.h"

namespace qv {
namespace {

using CommandsText = test::TextRoundTrip;

const std::string changed = "[commands]\n Commands =\n";

// Each action of the command editor is one line of the diff, and that line applied to the
// original gives the editor's bytes, the moves of the areas behind and the header's growth
// included.
TEST_F(CommandsText, EachChangeOfACommandIsOneLineAndApplyingItGivesTheEditorsBytes) {
  // Renamed; a renamed command may begin with a digit.
  check_action("CR F5 F2 \"QUIT\" CR F0 \"1QUIT\" CR RETURN F12 RETURN",
               changed + "-  | 1301 QUIT\n+  | 1301 1QUIT\n");
  check_action("CR F5 F2 \"DOWN\" CR F1 \"7\" CR RETURN F12 RETURN",
               changed + "-  | 1282 DOWN\n+  |    7 DOWN\n");
  // Renamed and renumbered, the table growing; a blank at the end of a name is written <Blank>.
  check_action("CR F5 F2 \"SPLITE\" CR F2 \"SPLIT EVEN LONGER \" CR \"9\" CR RETURN F12 RETURN",
               changed + "-  | 1330 SPLITE\n+  |    9 SPLIT EVEN LONGER<Blank>\n");
  check_action("CR F5 F2 \"CALL\" CR F3 RETURN F12 RETURN", changed + "-  | 1462 CALL\n");
  // Added at the end of the table: a name that matches nothing, and a second QUIT by F4.
  check_action("CR F5 F2 \"IN\" CR \"1800\" CR RETURN F12 RETURN", changed + "+  | 1800 IN\n");
  check_action("CR F5 F2 \"QUIT\" CR F4 \"65535\" CR RETURN F12 RETURN",
               changed + "+  |65535 QUIT\n");
}

// A restored file may leave bytes behind the end mark, or a table without one that ends in a
// broken record; the dump shows them, and applied to a file without them puts them there.
TEST_F(CommandsText, BytesARestoredFileLeavesBehindTheTableAreShownAndKept) {
  write("save.txt", "CR F5 F3 CR RETURN RETURN");
  ASSERT_EQ(qvconfig({"--terminal=h19", "--keys", "save.txt"}).status, 0);
  const std::string table = read("QVCOM.SAV");
  ASSERT_EQ(table.size(), 2573u);
  const std::string restore = "CR F5 F4 CR RETURN F12 RETURN";
  write("QVCOM.SAV", table + "\x12\x34");
  check_action(restore,
               "[commands]\n-Bytes After The Table = none\n+Bytes After The Table = 12 34\n");
  write("QVCOM.SAV", table.substr(0, table.size() - 1) + std::string("ZZ\0\x01", 4));
  check_action(restore,
               "[commands]\n-Bytes After The Table = none\n+Bytes After The Table = no end "
               "mark, 5A 5A 00 01\n");
  // A name the editor could not have typed shows its odd bytes by their key names, and kept by a
  // dump applied to its own file; given as an edit to another file it is a new name there, and
  // the editor's rule refuses it, but the whole dump is a backup and puts it back.
  write("QVCOM.SAV",
        table.substr(0, table.size() - 1) + std::string("quiet\0\x05\x00\xC1X\0\x06\x00\0", 14));
  write("keys.txt", restore);
  ASSERT_EQ(qvconfig({"--terminal=h19", "--keys", "keys.txt"}).status, 0);
  const std::string restored = read("QV.EXE");
  const std::string dump = qvconfig({"--dump", "QV.EXE"}).out;
  EXPECT_TRUE(test::contains(dump,
                             "  | 1700 PRINTFILE\n  |    5 quiet\n  |    6 <C1 Hex>X\n"
                             "Bytes After The Table = none\n"))
      << dump;
  write("dump.txt", dump);
  EXPECT_EQ(qvconfig({"--apply", "dump.txt", "QV.EXE"}).status, 0);
  EXPECT_TRUE(read("QV.EXE") == restored);
  // A change elsewhere in that file keeps them as they are.
  std::string edit = dump;
  const std::string quit = "  | 1301 QUIT\n";
  edit.replace(edit.find(quit), quit.size(), "  | 1301 QUITS\n");
  write("edit.txt", edit);
  const auto edited = qvconfig({"--apply", "edit.txt", "QV.EXE"});
  EXPECT_EQ(edited.status, 0) << edited.err;
  EXPECT_TRUE(test::contains(qvconfig({"--dump", "QV.EXE"}).out, "  | 1302 DEL\n  | 1301 QUITS\n"));
  write("QV.EXE", restored);
  write("OTHER.EXE", original);
  const std::size_t field = dump.find("Commands =\n");
  write("field.txt",
        "[commands]\n" + dump.substr(field, dump.find("Bytes After The Table", field) - field));
  const auto refused = qvconfig({"--apply", "field.txt", "OTHER.EXE"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(test::contains(refused.err,
                             "expected on value line 240 (\"    5 quiet\"), a name the "
                             "editor takes (Command May Not Begin With A Lower "
                             "Case Letter)"))
      << refused.err;
  EXPECT_TRUE(read("OTHER.EXE") == original);
  const auto backup = qvconfig({"--apply", "dump.txt", "OTHER.EXE"});
  EXPECT_EQ(backup.status, 0) << backup.err;
  EXPECT_EQ(read("OTHER.EXE"), restored);
}

// The delivered table, as the dump writes it: the table's own order, synonyms side by side, the
// numbers right-aligned as the listings show them.
TEST_F(CommandsText, TheDeliveredTableIsListedInItsOwnOrder) {
  const auto dump = qvconfig({"--dump", "QV.EXE"});
  ASSERT_EQ(dump.status, 0);
  EXPECT_TRUE(test::contains(dump.out,
                             "[commands]\nCommands =\n  | 1300 #\n  | 1292 QUIET\n"
                             "  | 1293 NOQUIET\n  | 1282 DOWN\n"));
  EXPECT_TRUE(test::contains(dump.out, "  | 1587 FIND NEXT PAGE\n  | 1587 PAGE\n"));
  EXPECT_TRUE(test::contains(dump.out, "  |51295 BACKUP\n  |51231 NOBACKUP\n"));
  EXPECT_TRUE(test::contains(dump.out, "  | 1441 INDent\n"));
  EXPECT_TRUE(test::contains(dump.out, "  | 1392 EXPand display\n"));
  EXPECT_TRUE(test::contains(dump.out, "  | 1700 PRINTFILE\nBytes After The Table = none\n"));
  const std::size_t from = dump.out.find("Commands =\n");
  const std::size_t to = dump.out.find("Bytes After The Table");
  const std::string lines = dump.out.substr(from, to - from);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '|'), 239);

  const auto json = qvconfig({"--dump=json", "QV.EXE"});
  EXPECT_TRUE(test::contains(
      json.out,
      "\"commands\": {\n      \"Commands\": [\n        {\n          \"number\": 1300,\n"
      "          \"name\": \"#\"\n        },"))
      << json.out.substr(0, 200);
}

// The value of "Commands" as the dump of the delivered file gives it, with line k (from 1)
// replaced, or a line added at its end when k is 0.
std::string commands_with(const std::string& dump, std::size_t k, const std::string& line) {
  const std::size_t from = dump.find("Commands =\n");
  const std::size_t to = dump.find("Bytes After The Table");
  std::string value = dump.substr(from, to - from);
  if (k == 0) return "[commands]\n" + value + "  |" + line + "\n";
  std::size_t at = 0;
  for (std::size_t i = 0; i < k; ++i) at = value.find('\n', at) + 1;
  const std::size_t end = value.find('\n', at);
  return "[commands]\n" + value.replace(at, end - at, "  |" + line);
}

// Apply refuses what the editor refuses, with the line of the field and the value's line, and
// writes nothing; what it takes at its limits apply takes.
TEST_F(CommandsText, ApplyRefusesWhatTheEditorRefusesAndTakesItsLimits) {
  const std::string dump = qvconfig({"--dump", "QV.EXE"}).out;
  const std::string at_quit = "bad.txt:2: expected on value line 25 (";
  std::string many = "[commands]\nCommands =\n";
  for (int k = 0; k < 1000; ++k) {
    many += "  | " + std::to_string(k) + " A" + std::string(28, 'X') + "\n";
  }
  test::expect_refused(
      applying_to({"QV.EXE", "OTHER.EXE"}),
      {
          {commands_with(dump, 25, " 1301 quit"),
           at_quit + "\" 1301 quit\"), a name the editor takes (Command May Not Begin With A "
                     "Lower Case Letter)"},
          {commands_with(dump, 0, " 1800 1QUIT"),
           "bad.txt:2: expected on value line 240 (\" 1800 1QUIT\"), a name the editor takes for "
           "a new command (Command May Not Begin With A Digit)"},
          {commands_with(dump, 25, "70000 QUIT"),
           at_quit + "\"70000 QUIT\"), a command number 0 to 65535"},
          // An empty name is the table's end mark.
          {commands_with(dump, 25, " 1301"), at_quit + "\" 1301\"), a name behind the number"},
          {commands_with(dump, 25, "QUIT 1301"),
           at_quit + "\"QUIT 1301\"), a command number, blanks and its name"},
          // The line entry takes 30 characters one can type.
          {commands_with(dump, 25, " 1301 Q<Null>IT"), "a name of 1 to 30 characters one can type"},
          {commands_with(dump, 25, " 1301 QUIT<CR>"), "a name of 1 to 30 characters one can type"},
          {commands_with(dump, 25, " 1301 " + std::string(31, 'Q')),
           "a name of 1 to 30 characters one can type"},
          {commands_with(dump, 25, " 1301 QUIT<Nope>"), "a name of a key name in <>"},
          // Bytes that would read as a record or as the end mark are no rest of the table.
          {"[commands]\nBytes After The Table = no end mark, 41 00 01 02\n",
           "bad.txt:2: expected none, the bytes after the end mark in hexadecimal"},
          {"[commands]\nBytes After The Table = no end mark, 00\n", "bad.txt:2: expected none"},
          {"[commands]\nBytes After The Table = 12 3\n", "bad.txt:2: expected none"},
          // More than the executable has room for.
          {many,
           "bad.txt:2: expected a change that fits (Not Enough Room In QV.EXE For This Change)"},
      });
  test::expect_taken(applying_to({"QV.EXE", "OTHER.EXE"}),
                     {
                         commands_with(dump, 25, "65535 QUIT"),
                         commands_with(dump, 25, " 1301 " + std::string(30, 'Q')),
                         // Key names stand for any byte the editor takes, "<<" for "<".
                         commands_with(dump, 25, " 1301 Q<<UIT<Blank>"),
                     });
}

// A table of one command is a value of one line, written behind its name; its right-aligned
// number's blanks are not read back, and the unchanged dump still rewrites nothing.
TEST_F(CommandsText, ATableOfOneCommandIsOneLineAndItsDumpChangesNothing) {
  write("ONE.SAV", std::string("ALPHA\0\x01\x00\0", 9));
  write("keys.txt", "CR F5 F4 \"ONE.SAV\" CR RETURN F12 RETURN");
  ASSERT_EQ(qvconfig({"--terminal=h19", "--keys", "keys.txt"}).status, 0);
  const std::string dump = qvconfig({"--dump", "QV.EXE"}).out;
  EXPECT_TRUE(test::contains(dump, "[commands]\nCommands =     1 ALPHA\n")) << dump;
  write("dump.txt", dump);
  const auto before = std::filesystem::last_write_time(folder / "QV.EXE");
  EXPECT_EQ(qvconfig({"--apply", "dump.txt", "QV.EXE"}).status, 0);
  EXPECT_EQ(std::filesystem::last_write_time(folder / "QV.EXE"), before);
  write("two.txt", "[commands]\nCommands = 1 ALPHA\n  |2 BETA\n");
  EXPECT_NE(qvconfig({"--apply", "two.txt", "QV.EXE"}).status, 0);
  write("two.txt", "[commands]\nCommands =\n  |1 ALPHA\n  |2 BETA\n");
  EXPECT_EQ(qvconfig({"--apply", "two.txt", "QV.EXE"}).status, 0);
  EXPECT_TRUE(test::contains(qvconfig({"--dump", "QV.EXE"}).out,
                             "Commands =\n  |    1 ALPHA\n  |    2 BETA\nBytes After"));
}

}  // namespace
}  // namespace qv
