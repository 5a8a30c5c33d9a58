#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/apply_cases.h"
#include "support/text.h"
#include "text_round_trip.h"

namespace qv {
namespace {

using StatusText = test::TextRoundTrip;

const std::string changed = "[status]\n Status Commands =\n";
const std::string overlay_1 =
    "Left Margin: XXXXX   Right Margin: XXXXX   INDENT: XXXXX   JUSTIFY: XXX";
const std::string ruler =
    "----+----1----+----2----+----3----+----4----+----5----+----6----+----7----+----8"
    "----+----9----+----0";

// Each action of the status editor shows as the lines it changes, and they applied to the
// original give the editor's bytes.
TEST_F(StatusText, EachEntryAndOverlayChangeIsItsLinesAndApplyingThemGivesTheEditorsBytes) {
  // A status command created, with one entry added.
  check_action("CR F10 F2 \"5\" CR y n y F3 \"13\" CR \"7\" CR RETURN n RETURN F12 RETURN",
               changed + "+  |  5 Overlay: \"" + std::string(80, ' ') +
                   "\"\n+  |  5 Entry: Word, Position 13, Variable Number 7\n");
  // The first entry deleted: the entries behind keep their lines.
  check_action("CR F10 F2 \"1\" CR n F0 y RETURN n RETURN F12 RETURN",
               changed + "-  |  1 Entry: Word, Position 13, Variable Number 1\n");
  check_action("CR F10 F2 \"1\" CR n F1 n F8 \"20\" CR \"200\" CR RETURN n RETURN F12 RETURN",
               changed +
                   "-  |  1 Entry: Word, Position 35, Variable Number 2\n"
                   "+  |  1 Entry: Byte Char, Position 20, Variable Number 200\n");
  check_action("CR F10 F2 \"4\" CR n RETURN y F0 \"90\" CR \"30\" CR RETURN n RETURN F12 RETURN",
               changed + "+  |  4 Entry: Flag, Position 90, Variable Number 30\n");
  // Overlays: typed at the end; the ruler of 100 characters shortened to 99 and an LF.
  check_action("CR F10 F2 \"3\" CR y S-HOME \"abc\" RETURN RETURN n RETURN F12 RETURN",
               changed +
                   "-  |  3 Overlay: \"Above Header: XXXXX   Below Header: XXXXX   Above Footer: "
                   "XXXXX   Below Footer: XXXXX\"\n"
                   "+  |  3 Overlay: \"Above Header: XXXXX   Below Header: XXXXX   Above Footer: "
                   "XXXXX   Below Footer: XXXXXabc\"\n");
  check_action("CR F10 F2 \"0\" CR y S-HOME DELETE RETURN n RETURN F12 RETURN",
               changed + "-  |  0 Overlay: \"" + ruler + "\"\n+  |  0 Overlay: \"" +
                   ruler.substr(0, 99) + "\"\n");
  // DELETE at the end moves the LF one place down and leaves the old one behind it: no
  // character of the overlay, but a byte of the record, and shown as one.
  check_action("CR F10 F2 \"1\" CR y S-HOME DELETE RETURN RETURN n RETURN F12 RETURN",
               changed + "-  |  1 Overlay: \"" + overlay_1 + "\"\n+  |  1 Overlay: \"" +
                   overlay_1.substr(0, overlay_1.size() - 1) +
                   "\"\n+  |  1 Unused Overlay Bytes: 0A\n");
}

std::string record(std::uint8_t number, const std::string& overlay,
                   const std::vector<std::string>& entries) {
  std::string r(132, '\0');
  r[0] = static_cast<char>(number);
  r.replace(1, overlay.size(), overlay);
  if (overlay.size() < 100) r[1 + overlay.size()] = '\n';
  for (std::size_t k = 0; k < entries.size(); ++k) r.replace(101 + 3 * k, 3, entries[k]);
  return r;
}

// A restored table may hold bytes no field of a record stands for, bytes behind its closing
// number, or no closing number and half a record: all are shown and put back by apply.
TEST_F(StatusText, BytesARestoredFileLeavesAreShownAndKept) {
  write("save.txt", "CR F10 F5 CR RETURN RETURN");
  ASSERT_EQ(qvconfig({"--terminal=h19", "--keys", "save.txt"}).status, 0);
  const std::string table = read("QVSTATUS.SAV");
  ASSERT_EQ(table.size(), 661u);
  const std::string records = table.substr(0, 660);
  std::string six = record(6, "SIX", {std::string("\x01\x05\x03", 3)});
  six[1 + 3 + 1 + 2] = 'A';     // behind the overlay's LF
  six[101 + 3 + 1 + 1] = 0x21;  // behind the 0 that ends the entries
  const std::string restore = "CR F10 F6 CR RETURN F12 RETURN";
  write("QVSTATUS.SAV", records + six + "\xFF\x05\x05");
  check_action(restore, changed +
                            "+  |  6 Overlay: \"SIX\"\n+  |  6 Unused Overlay Bytes: 00 00 41\n"
                            "+  |  6 Entry: Flag, Position 5, Variable Number 3\n"
                            "+  |  6 Unused Entry Bytes: 00 21\n"
                            "-Bytes After The Table = none\n+Bytes After The Table = 05 05\n");
  write("QVSTATUS.SAV", records + std::string(60, '\x05'));
  std::string sixty;
  for (int k = 0; k < 60; ++k) sixty += k == 0 ? "05" : " 05";
  check_action(restore,
               "[status]\n-Bytes After The Table = none\n+Bytes After The Table = no end "
               "mark, " +
                   sixty + "\n");
}

// Records the editor could not make (a number above 100, an entry of no type it lists, at a
// position past 95, ten entries and a closing byte that is not 0): the dump shows them and
// applied to their own file changes nothing; applied to another file they are new there and
// the editor's rules refuse them.
TEST_F(StatusText, RecordsOfARestoredFileAreKeptWhereTheyAreAndRefusedElsewhere) {
  write("save.txt", "CR F10 F5 CR RETURN RETURN");
  ASSERT_EQ(qvconfig({"--terminal=h19", "--keys", "save.txt"}).status, 0);
  const std::string records = read("QVSTATUS.SAV").substr(0, 660);
  std::string full = record(7, std::string(100, 'F'), {});
  for (std::size_t k = 0; k < 10; ++k) full.replace(101 + 3 * k, 3, std::string("\x09\x02\x01", 3));
  full[131] = 0x77;
  const std::string wild =
      record(150, "WILD\x1B", {std::string("\x0C\x05\x03", 3), std::string("\x04\xFF\x02", 3)});
  write("QVSTATUS.SAV", records + full + wild + "\xFF");
  write("keys.txt", "CR F10 F6 CR RETURN F12 RETURN");
  ASSERT_EQ(qvconfig({"--terminal=h19", "--keys", "keys.txt"}).status, 0);
  const std::string restored = read("QV.EXE");
  const std::string dump = qvconfig({"--dump", "QV.EXE"}).out;
  std::string entries;
  for (int k = 0; k < 10; ++k)
    entries += "  |  7 Entry: Byte Char, Position 2, Variable Number 1\n";
  EXPECT_TRUE(test::contains(dump, "  |  7 Overlay: \"" + std::string(100, 'F') + "\"\n" + entries +
                                       "  |  7 Unused Entry Bytes: 77\n"
                                       "  |150 Overlay: \"WILD<ESC>\"\n"
                                       "  |150 Entry: Type 12, Position 5, Variable Number 3\n"
                                       "  |150 Entry: Word, Position 255, Variable Number 2\n"
                                       "Bytes After The Table = none\n"))
      << dump;
  write("dump.txt", dump);
  EXPECT_EQ(qvconfig({"--apply", "dump.txt", "QV.EXE"}).status, 0);
  EXPECT_TRUE(read("QV.EXE") == restored);
  // A change elsewhere in that file keeps them as they are.
  std::string edit = dump;
  const std::string from = "  |  1 Overlay: \"" + overlay_1 + "\"";
  edit.replace(edit.find(from), from.size(), "  |  1 Overlay: \"Margins\"");
  write("edit.txt", edit);
  const auto edited = qvconfig({"--apply", "edit.txt", "QV.EXE"});
  EXPECT_EQ(edited.status, 0) << edited.err;
  const std::string after = qvconfig({"--dump", "QV.EXE"}).out;
  EXPECT_TRUE(test::contains(after, "  |  1 Overlay: \"Margins\"\n"));
  EXPECT_EQ(after.substr(after.find("  |  2 Overlay")), dump.substr(dump.find("  |  2 Overlay")));
  write("QV.EXE", restored);
  // Given as an edit, the field alone, elsewhere they are the editor's to make, and it would not.
  write("OTHER.EXE", original);
  const std::size_t field = dump.find("Status Commands =\n");
  write("field.txt",
        "[status]\n" + dump.substr(field, dump.find("Bytes After The Table", field) - field));
  const auto refused = qvconfig({"--apply", "field.txt", "OTHER.EXE"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(test::contains(refused.err, "(\"  7 Overlay: \"" + std::string(100, 'F') +
                                              "\"\"), an overlay of at most 99 characters"))
      << refused.err;
  EXPECT_TRUE(read("OTHER.EXE") == original);
  // The whole dump is a backup: it puts them back onto the other copy as the restore did.
  const auto backup = qvconfig({"--apply", "dump.txt", "OTHER.EXE"});
  EXPECT_EQ(backup.status, 0) << backup.err;
  EXPECT_EQ(read("OTHER.EXE"), restored);
}

TEST_F(StatusText, TheDeliveredTableIsShownRecordByRecord) {
  const auto dump = qvconfig({"--dump", "QV.EXE"});
  ASSERT_EQ(dump.status, 0);
  EXPECT_TRUE(
      test::contains(dump.out, "[status]\nStatus Commands =\n  |  0 Overlay: \"" + ruler +
                                   "\"\n  |  1 Overlay: \"" + overlay_1 +
                                   "\"\n"
                                   "  |  1 Entry: Word, Position 13, Variable Number 1\n"
                                   "  |  1 Entry: Word, Position 35, Variable Number 2\n"
                                   "  |  1 Entry: Word, Position 51, Variable Number 3\n"
                                   "  |  1 Entry: Read Flag, Position 68, Variable Number 33\n"
                                   "  |  2 Overlay: \"Page: XXXXX"));
  EXPECT_TRUE(test::contains(dump.out,
                             "  |  4 Entry: Flag, Position 72, Variable Number 22\n"
                             "Bytes After The Table = none\n"));
  const auto json = qvconfig({"--dump=json", "QV.EXE"});
  EXPECT_TRUE(test::contains(json.out,
                             "\"status\": {\n      \"Status Commands\": [\n        \"  0 "
                             "Overlay: \\\"----+"));
}

// The delivered value of "Status Commands" with line k (from 1) replaced by `line`, or `line`
// added at the end when k is 0.
std::string status_with(const std::string& dump, std::size_t k, const std::string& line) {
  const std::size_t from = dump.find("Status Commands =\n");
  const std::size_t to = dump.find("Bytes After The Table", from);
  std::string value = dump.substr(from, to - from);
  if (k == 0) return "[status]\n" + value + "  |" + line + "\n";
  std::size_t at = 0;
  for (std::size_t i = 0; i < k; ++i) at = value.find('\n', at) + 1;
  return "[status]\n" + value.replace(at, value.find('\n', at) - at, "  |" + line);
}

// Apply refuses what the editor and its overlay editor refuse, naming the field's line and the
// value's, and writes nothing; what they take at their limits it takes.
TEST_F(StatusText, ApplyRefusesWhatTheEditorRefusesAndTakesItsLimits) {
  const std::string dump = qvconfig({"--dump", "QV.EXE"}).out;
  const std::string entry = "Entry: Word, Position 13, Variable Number 1";
  std::string eleven = status_with(dump, 0, "  9 Overlay: \"NINE\"");
  for (int k = 0; k < 11; ++k) eleven += "  |  9 " + entry + "\n";
  std::string many = "[status]\nStatus Commands =\n";
  for (int k = 0; k <= 100; ++k) {
    many += "  |" + std::to_string(k) + " Overlay: \"" + std::string(99, 'M') + "\"\n";
  }
  test::expect_refused(
      applying_to({"QV.EXE", "OTHER.EXE"}),
      {
          {status_with(dump, 0, "101 Overlay: \"HIGH\""),
           "bad.txt:2: expected on value line 26 (\"101 Overlay: \"HIGH\"\"), a status command "
           "number 0 to 100"},
          {status_with(dump, 0, "  4 Overlay: \"AGAIN\""), "a number no other status command has"},
          {status_with(dump, 0, "255 Overlay: \"END\""), "a status command number 0 to 254"},
          // The overlay editor types characters 20 to 7E, at most 99 of them.
          {status_with(dump, 2, "  1 Overlay: \"" + std::string(100, 'L') + "\""),
           "an overlay of at most 99 characters one can type"},
          {status_with(dump, 2, "  1 Overlay: \"Left<CTRL-G>\""),
           "an overlay of at most 99 characters one can type"},
          {status_with(dump, 2, "  1 Overlay: \"Left<LF>\""),
           "an overlay of at most 100 characters, no LF"},
          {status_with(dump, 2, "  1 Overlay: Left"), "an overlay in quotes"},
          {status_with(dump, 2, "  1 Overlay: \"Left<Nope>\""), "an overlay of a key name in <>"},
          // The entries the editor takes: the types of its menu, positions 1 to 95.
          {status_with(dump, 3, "  1 Entry: Type 12, Position 13, Variable Number 1"),
           "bad.txt:2: expected on value line 3 (\"  1 Entry: Type 12, Position 13, Variable "
           "Number 1\"), an entry of a type the editor lists, at a position 1 to 95"},
          {status_with(dump, 3, "  1 Entry: Word, Position 96, Variable Number 1"),
           "an entry of a type the editor lists, at a position 1 to 95"},
          {status_with(dump, 3, "  1 Entry: Word, Position 0, Variable Number 1"),
           "an entry of a type the editor lists, at a position 1 to 95"},
          {status_with(dump, 3, "  1 Entry: Word, Position 13, Variable Number 256"),
           "an entry as \"Word, Position 13, Variable Number 1\" (variables 0 to 255)"},
          {status_with(dump, 3, "  1 Entry: Words, Position 13, Variable Number 1"),
           "an entry as \"Word, Position 13"},
          {eleven, "on value line 37 (\"  9 " + entry + "\"), at most 10 entries"},
          {status_with(dump, 3, "  2 " + entry), "the number of the status command above"},
          {status_with(dump, 4, "  1 Unused Overlay Bytes: 41"), "right after the overlay"},
          {status_with(
               dump, 0,
               "  9 Overlay: \"" + std::string(98, 'N') + "\"\n  |  9 Unused Overlay Bytes: 41 42"),
           "right after the overlay, at most 1 bytes"},
          {status_with(dump, 3, "  1 Unused Entry Bytes: 4"),
           "once after the entries, at most 30 bytes in hexadecimal"},
          {status_with(dump, 3, "  1 Entries: 1"),
           "\"Overlay\", \"Unused Overlay Bytes\", \"Entry\""},
          {status_with(dump, 3, "one Overlay: \"\""),
           "a status command number, then \"Overlay: \""},
          {"[status]\nBytes After The Table = no end mark, FF\n", "bad.txt:2: expected none, the "},
          // More status commands than the executable has room for.
          {many,
           "bad.txt:2: expected a change that fits (Not Enough Room In QV.EXE For This "
           "Change)"},
      });
  std::string ten = status_with(dump, 0, "  9 Overlay: \"NINE\"");
  for (int k = 0; k < 10; ++k) ten += "  |  9 " + entry + "\n";
  std::string thirty_bytes = "  9 Overlay: \"NINE\"\n  |  9 Unused Entry Bytes:";
  for (int k = 0; k < 30; ++k) thirty_bytes += " 42";
  test::expect_taken(applying_to({"QV.EXE", "OTHER.EXE"}),
                     {
                         status_with(dump, 0, "100 Overlay: \"HIGH\""),
                         status_with(dump, 2, "  1 Overlay: \"" + std::string(99, 'L') + "\""),
                         status_with(dump, 3, "  1 Entry: Word, Position 95, Variable Number 1"),
                         status_with(dump, 3, "  1 Entry: Word, Position 1, Variable Number 255"),
                         ten,
                         status_with(dump, 0,
                                     "  9 Overlay: \"" + std::string(98, 'N') +
                                         "\"\n  |  9 Unused Overlay Bytes: 41"),
                         status_with(dump, 0, thirty_bytes),
                     });
}

// A hand edit: the editor cannot take a status command away, but a table restored from a file
// can lack one, and apply gives the table without it.
TEST_F(StatusText, AHandEditThatLeavesOutAStatusCommandGivesTheTableWithoutIt) {
  const std::string dump = qvconfig({"--dump", "QV.EXE"}).out;
  const std::size_t from = dump.find("  |  2 Overlay");
  const std::size_t to = dump.find("  |  3 Overlay");
  write("edit.txt",
        "[status]\n" +
            dump.substr(dump.find("Status Commands ="), from - dump.find("Status Commands =")) +
            dump.substr(to, dump.find("Bytes After", to) - to));
  const auto r = qvconfig({"--apply", "edit.txt", "QV.EXE"});
  EXPECT_EQ(r.status, 0) << r.err;
  const auto after = qvconfig({"--dump", "QV.EXE"}).out;
  EXPECT_FALSE(test::contains(after, "  2 Overlay"));
  EXPECT_TRUE(test::contains(
      after, "  |  1 Entry: Read Flag, Position 68, Variable Number 33\n  |  3 Overlay"));
  EXPECT_EQ(qvconfig({"--diff", "QV.EXE", "QV.EXE"}).status, 0);
}

}  // namespace
}  // namespace qv
