#include <gtest/gtest.h>

#include <string>

#include "program_folder.h"
#include "support/apply_cases.h"
#include "support/text.h"
#include "text_round_trip.h"

namespace qv {
namespace {

using KeyboardText = test::ProgramFolder;
using KeyboardTextRoundTrip = test::TextRoundTrip;

// From the drive prompt into the keyboard menu; back to the main menu, save, leave.
std::string keyboard(const std::string& keys) {
  return "CR F3 " + keys + " RETURN F12 RETURN";
}

TEST_F(KeyboardTextRoundTrip, KeyTablesChangeGrowAndShrinkAsTheEditorDoes) {
  // A number changed in place.
  check_action(keyboard("F5 CTRL-A \"65535\" CR"),
               "[keyboard]\n Command Keys =\n-  |CTRL-A   1283\n+  |CTRL-A  65535\n");
  // A key not in the table is appended: the area grows by an entry.
  check_action(keyboard("F5 F9 \"300\" CR"), "[keyboard]\n Command Keys =\n+  |F9        300\n");
  // "-" deletes: the area shrinks, here by the first entry, the key Null.
  check_action(keyboard("F5 HELP \"-5\" CR"), "[keyboard]\n Command Keys =\n-  |HELP    54788\n");
  check_action(keyboard("F5 Null \"-\" CR"), "[keyboard]\n Command Keys =\n-  |Null     1290\n");
  // The other tables; the tilde is the first character a table takes.
  check_action(keyboard("F6 ~ \"12\" CR"), "[keyboard]\n ESC Command Keys =\n+  |~          12\n");
  check_action(
      keyboard("F7 DELETE \"-\" CR F8 S-F5 \"7\" CR"),
      "[keyboard]\n Screen Keys =\n-  |DELETE    275\n ESC Screen Keys =\n+  |S-F5        7\n");
}

TEST_F(KeyboardTextRoundTrip, UserKeysAndTheirValues) {
  // A key added takes the lowest free slot; one deleted leaves its slot free.
  check_action(keyboard("F9 F5 RETURN"), "[keyboard]\n User Keys =\n+  |F5\n");
  check_action(keyboard("F9 F1 F0"), "[keyboard]\n User Keys =\n-  |F1\n+  |free\n");
  check_action(keyboard("F9 F1 F0 F9 F6 RETURN"), "[keyboard]\n User Keys =\n-  |F1\n+  |F6\n");
  // Values, by their keys' names; ESC 1 b is the code 1B.
  check_action(keyboard("F9 F0 F2 \"abc\" RETURN"),
               "[keyboard]\n-User Key Default Values = none\n+User Key Default Values = F0: a b "
               "c\n");
  check_action(keyboard("F9 F0 F2 \"abc\" RETURN F9 Key1 F2 F7 ESC 1 b RETURN"),
               "[keyboard]\n User Key Default Values =\n-  |none\n+  |F0: a b c\n+  |Key 1: F7 "
               "ESC\n");
  // An empty value is a record of its own.
  check_action(keyboard("F9 F0 F2 DELLINE RETURN"),
               "[keyboard]\n-User Key Default Values = none\n+User Key Default Values = F0:\n");
  // A key added with a value: the list and the values change together.
  check_action(keyboard("F9 F5 RETURN F9 F5 F2 Key- Key. RETURN"),
               "[keyboard]\n User Keys =\n+  |F5\n-User Key Default Values = none\n+User Key "
               "Default Values = F5: Key - Key .\n");
}

// A slot that the text frees, or gives another key, loses its value as in the editor.
TEST_F(KeyboardText, AUserKeyTakenAwayByTheTextTakesItsValue) {
  write("keys.txt", keyboard("F9 F0 F2 \"ab\" RETURN F9 F1 F2 \"c\" RETURN"));
  ASSERT_EQ(qvconfig({"--terminal=h19", "--keys", "keys.txt"}).status, 0);
  const std::string with_values = read("QV.EXE");
  write("keys.txt", keyboard("F9 F0 F0"));
  ASSERT_EQ(qvconfig({"--terminal=h19", "--keys", "keys.txt"}).status, 0);
  const std::string by_editor = read("QV.EXE");

  write("QV.EXE", with_values);
  write("edit.txt", "[keyboard]\nUser Keys =\n  |free\n  |F1\n  |Key 1\n");
  ASSERT_EQ(qvconfig({"--apply", "edit.txt", "QV.EXE"}).status, 0);
  EXPECT_TRUE(read("QV.EXE") == by_editor);
  EXPECT_TRUE(
      test::contains(qvconfig({"--dump", "QV.EXE"}).out, "\nUser Key Default Values = F1: c\n"));

  write("QV.EXE", with_values);
  write("edit.txt", "[keyboard]\nUser Keys =\n  |F0\n  |F6\n  |Key 1\n");
  ASSERT_EQ(qvconfig({"--apply", "edit.txt", "QV.EXE"}).status, 0);
  EXPECT_TRUE(
      test::contains(qvconfig({"--dump", "QV.EXE"}).out,
                     "\nUser Keys =\n  |F0\n  |F6\n  |Key 1\nUser Key Default Values = F0: a "
                     "b\n"));
}

// Bytes a restored file leaves behind the end of a table or of the values are shown, and come
// back with the rest.
TEST_F(KeyboardTextRoundTrip, BytesBehindTheEndMarkAreShownAndKept) {
  const std::string esc_command_keys = "\xA5\x27\x06\xA6\x28\x06\xA9\x03\x05\xAA\xC4\x05";
  write("QVCEKEY.SAV", esc_command_keys + std::string("\x00\x41\x42", 3));
  check_action(keyboard("F10 F7 RETURN RETURN"),
               "[keyboard]\n ESC Command Keys =\n-  |F0       1344\n-  |HELP    54785\n+  "
               "|Bytes After The Keys: 00 41 42\n");
  // Four entries and no end byte.
  write("QVCEKEY.SAV", esc_command_keys);
  check_action(keyboard("F10 F7 RETURN RETURN"),
               "[keyboard]\n ESC Command Keys =\n-  |F0       1344\n-  |HELP    54785\n+  "
               "|Bytes After The Keys: none\n");
  // A slot whose second byte is not its key's code again.
  write("QVUSERKL.SAV", std::string("\x96\x00\x97\x97\xB1\xB1", 6) + std::string(54, '\0'));
  check_action(keyboard("F10 F11 RETURN RETURN"),
               "[keyboard]\n User Keys =\n-  |F0\n+  |F0 (second byte 00)\n");
  write("QVUSERK.SAV", std::string("\x00\x01z\xFF\x12", 5));
  check_action(keyboard("F10 F10 RETURN RETURN"),
               "[keyboard]\n User Key Default Values =\n-  |none\n+  |F0: z\n+  |Bytes After "
               "The Values: FF 12\n");
}

TEST_F(KeyboardText, TheDeliveredTablesAsTheDumpShowsThem) {
  const auto dump = qvconfig({"--dump", "QV.EXE"});
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_TRUE(
      test::contains(dump.out, "[keyboard]\nCommand Keys =\n  |Null     1290\n  |CTRL-A   1283\n"));
  EXPECT_TRUE(test::contains(dump.out,
                             "  |S-BREAK  1475\n  |S-HELP   1473\nESC Command Keys =\n"
                             "  |Up       1575\n  |Down     1576\n  |HOME     1283\n"
                             "  |BREAK    1476\n  |F0       1344\n  |HELP    54785\n"
                             "Screen Keys =\n  |Null     1290\n"));
  // Codes without a name as the screens show them.
  EXPECT_TRUE(test::contains(dump.out, "\n  |1F Hex    283\n  |DELETE    275\n"));
  EXPECT_TRUE(test::contains(dump.out,
                             "  |DELETE    277\nUser Keys =\n  |F0\n  |F1\n  |Key 1\n"
                             "User Key Default Values = none\n"));
  const std::size_t commands = dump.out.find("[keyboard]\nCommand Keys =");
  const std::size_t esc_commands = dump.out.find("ESC Command Keys =");
  std::size_t entries = 0;
  for (std::size_t at = commands; (at = dump.out.find("  |", at + 1)) < esc_commands;) ++entries;
  EXPECT_EQ(entries, 51U);

  const auto json = qvconfig({"--dump=json", "QV.EXE"});
  EXPECT_TRUE(test::contains(json.out,
                             "\"User Keys\": [\n        \"F0\",\n        \"F1\",\n"
                             "        \"Key 1\"\n      ],"));
}

// A hand edit in the editors' words, names in any case and codes in their "Hex" form, is put
// in as the editor would put it.
TEST_F(KeyboardText, HandEditsApplyInTheEditorsWords) {
  write("edit.txt",
        "[keyboard]\nESC Command Keys =\n  |Up 1\n  |down 2\n  |S-Key 5 3\n  |~ 4\n  |8D Hex 5\n"
        "User Keys =\n  |F0\n  |free\n  |Key 1\n  |S-F3\n"
        "User Key Default Values =\n  |Key 1: Key 5 A a $ '\n  |s-f3:\n");
  const auto applied = qvconfig({"--apply", "edit.txt", "QV.EXE"});
  ASSERT_EQ(applied.status, 0) << applied.err;
  const auto dump = qvconfig({"--dump", "QV.EXE"}).out;
  EXPECT_TRUE(test::contains(dump,
                             "ESC Command Keys =\n  |Up          1\n  |Down        2\n"
                             "  |S-Key 5     3\n  |~           4\n  |ENTER       5\n"))
      << dump;
  EXPECT_TRUE(test::contains(dump, "User Keys =\n  |F0\n  |free\n  |Key 1\n  |S-F3\n")) << dump;
  EXPECT_TRUE(test::contains(dump,
                             "User Key Default Values =\n  |Key 1: Key 5 A a $ '\n"
                             "  |S-F3:\n"))
      << dump;
}

// A user key's default value of `count` keys, each `key`, as the dump writes it.
std::string default_value(const std::string& slot, const std::string& key, int count) {
  std::string line = "  |" + slot + ":";
  for (int i = 0; i < count; ++i) line += " " + key;
  return line + "\n";
}

// Each refusal names the editor's rule; nothing is written. What the editor takes at its limits
// apply takes.
TEST_F(KeyboardText, WhatTheEditorRefusesApplyRefusesAndItsLimitsItTakes) {
  const std::string esc = "[keyboard]\nESC Command Keys =\n  |Up       1575\n";
  const std::string values = "[keyboard]\nUser Key Default Values =\n";
  // A user key in each of the thirty slots.
  std::string thirty = "[keyboard]\nUser Keys =\n";
  for (const char* shift : {"", "S-"}) {
    for (int i = 0; i <= 12; ++i)
      thirty += "  |" + std::string(shift) + "F" + std::to_string(i) + "\n";
  }
  for (int i = 1; i <= 4; ++i) thirty += "  |Key " + std::to_string(i) + "\n";
  test::expect_refused(
      applying_to({"QV.EXE", "OTHER.EXE"}),
      {
          // The change prompt's rule: TAB, LF, CR, the blank and the characters up to "}".
          {esc + "  |a 5\n", "bad.txt:2: expected a key the table takes"},
          {esc + "  |Blank 5\n", "bad.txt:2: expected a key the table takes"},
          {esc + "  |Up 7\n", "bad.txt:2: expected each key once in a table, not \"Up\" twice"},
          // Behind the first entry the code 00 ends the table, and none can be added in front.
          {esc + "  |Null 5\n", "bad.txt:2: expected the key Null only first"},
          {"[keyboard]\nESC Command Keys =\n  |Null 5\n  |Up 1\n",
           "bad.txt:2: expected the key Null only first and only where the table holds it"},
          {"[keyboard]\nESC Command Keys =\n",
           "bad.txt:2: expected at least one key (the only key of a table cannot be deleted)"},
          {esc + "  |F9 65536\n", "bad.txt:2: expected a line of a key name and a command number"},
          {esc + "  |Frob 5\n", "in place of \"Frob 5\""},
          {esc + "  |Bytes After The Keys: 00\n  |F9 1\n",
           "expected the line \"Bytes After The Keys:\" last"},
          {esc + "  |Bytes After The Keys: 0G\n", "and bytes as two hexadecimal digits each"},
          {esc + "  |Bytes After The Keys: 41 00 00\n",
           "expected bytes after the keys that do not read as one more key"},
          // The user keys' prompt: the same keys refused, and Null, which marks a free slot.
          {"[keyboard]\nUser Keys =\n  |F0\n  |x\n",
           "bad.txt:2: expected a key the user keys take"},
          {"[keyboard]\nUser Keys = Null\n", "bad.txt:2: expected a key name or \"free\""},
          {"[keyboard]\nUser Keys =\n  |F0\n  |F0\n",
           "bad.txt:2: expected each user key once, not \"F0\" twice"},
          {thirty + "  |Key 5\n", "bad.txt:2: expected at most 30 user keys, one a line"},
          // Values: only for user keys, one each, and no longer than the byte-string editor takes.
          {values + "  |F5: a\n",
           "bad.txt:2: expected a value for a user key, in place of \"F5: a\""},
          {values + "  |Slot 5: a\n", "expected a value for a user key"},
          {values + "  |F0: a\n  |F0: b\n",
           "expected one default value a user key, not two for \"F0\""},
          {values + default_value("F0", "a", 101),
           "bad.txt:2: expected at most 100 keys in a default value, not 101 for \"F0\""},
          {values + "  |F0: a Key\n", "expected a line of a user key, \":\" and key names"},
          {values + "  |F0: Up frob Key 5\n", "(\"frob\" names no key)"},
          {values + "  |F0 a\n", "expected a line of a user key, \":\" and key names"},
      });
  // Thirty user keys, values of 100 keys, the highest command number, a table of its only key.
  test::expect_taken(applying_to({"QV.EXE", "OTHER.EXE"}),
                     {
                         thirty,
                         values + default_value("F0", "a", 100) + default_value("F1", "Key 5", 100),
                         esc + "  |F9      65535\n",
                         "[keyboard]\nESC Command Keys = Up       1575\n",
                     });
}

// What only a file restored from elsewhere holds (a key the prompt refuses, a value for a free
// slot) stays as it is while other records change, and is refused where the file does not
// hold it already.
TEST_F(KeyboardText, RecordsTheEditorCannotMakeAreKeptButNotMade) {
  write("QVCEKEY.SAV", std::string("\xA5\x27\x06"
                                   "a\x05\x00\x00",
                                   7));
  write("QVUSERK.SAV", std::string("\x06\x01z\xFF", 4));
  write("keys.txt", keyboard("F10 F7 RETURN F10 RETURN RETURN"));
  ASSERT_EQ(qvconfig({"--terminal=h19", "--keys", "keys.txt"}).status, 0);
  const std::string restored = read("QV.EXE");
  const auto dump = qvconfig({"--dump", "QV.EXE"}).out;
  EXPECT_TRUE(test::contains(dump, "ESC Command Keys =\n  |Up       1575\n  |a           5\n"));
  EXPECT_TRUE(test::contains(dump, "User Key Default Values = Slot 7: z\n"));

  write("edit.txt",
        "[keyboard]\nESC Command Keys =\n  |Up 7\n  |a           5\n"
        "User Key Default Values =\n  |Slot 7: z\n  |F0: b\n");
  ASSERT_EQ(qvconfig({"--apply", "edit.txt", "QV.EXE"}).status, 0);
  write("RESTORED.EXE", restored);
  const auto diff = qvconfig({"--diff", "RESTORED.EXE", "QV.EXE"});
  EXPECT_EQ(diff.out,
            "--- RESTORED.EXE\n+++ QV.EXE\n[keyboard]\n ESC Command Keys =\n@@ -1,2 +1,2 @@\n"
            "-  |Up       1575\n+  |Up          7\n   |a           5\n"
            " User Key Default Values =\n@@ -1,1 +1,2 @@\n   |Slot 7: z\n+  |F0: b\n");

  // The whole dump of the restored file back over the edited one gives the restored areas.
  write("dump.txt", dump);
  ASSERT_EQ(qvconfig({"--apply", "dump.txt", "QV.EXE"}).status, 0);
  EXPECT_EQ(qvconfig({"--diff", "RESTORED.EXE", "QV.EXE"}).status, 0);

  // Given as an edit to a file that does not hold them, the editor's rules refuse them.
  write("OTHER.EXE", original);
  write("field.txt", "[keyboard]\nESC Command Keys =\n  |Up       1575\n  |a           5\n");
  const auto refused = qvconfig({"--apply", "field.txt", "OTHER.EXE"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(test::contains(refused.err, "expected a key the table takes")) << refused.err;
  EXPECT_TRUE(read("OTHER.EXE") == original);
  // The whole dump is a backup and puts them back there as the restores did.
  const auto backup = qvconfig({"--apply", "dump.txt", "OTHER.EXE"});
  EXPECT_EQ(backup.status, 0) << backup.err;
  EXPECT_EQ(qvconfig({"--diff", "RESTORED.EXE", "OTHER.EXE"}).status, 0);
}

}  // namespace
}  // namespace qv
