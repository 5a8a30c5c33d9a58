// Reading a diff back: which texts are diffs, what a diff says of each field, and how a change
// of a list finds its place in a list that differs elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/config_patch.h"
#include "app/field_change.h"
#include "editors/editor_list.h"
#include "support/text.h"

namespace qv {
namespace {

// The sign has to stand in the first column: an indented "|-x" record or "  -Quiet" line does not
// make a text a diff, while a lone "@@" line does. A byte order mark in front of the first line is
// skipped, so "---" right behind it still counts.
TEST(ConfigPatch, ADiffIsTheTextWithALineStartingWithASign) {
  const struct {
    std::string text;
    bool diff;
  } cases[] = {
      {"[flags]\nQuiet = On\n", false},
      {"[keyboard]\nCommand Keys =\n  |-x\n  |+y\n", false},  // records indented as a dump's
      {"# -- a comment\n[flags]\n  -Quiet = On\n", false},    // refused as a text
      {"[flags]\n-Quiet = Off\n+Quiet = On\n", true},
      {"\xEF\xBB\xBF--- A\n+++ B\n", true},
      {"[keyboard]\n Command Keys =\n@@\n", true},
  };
  for (const auto& c : cases) EXPECT_EQ(is_config_diff(c.text), c.diff) << c.text;
}

TEST(ConfigPatch, WhatADiffSaysOfEachField) {
  // The assignments name their section and field by index into this vector, so the lookups below
  // must use the same sections the text was parsed with.
  const std::vector<ConfigSection> sections = config_sections(editor_list());
  // Byte order mark, CR LF and LF line ends, a blank line between two hunks and a closing comment
  // are mixed here on purpose; none of them may disturb the values or the line count.
  const auto parsed = parse_config_text(
      "\xEF\xBB\xBF--- A.EXE\r\n+++ B.EXE\r\n[flags]\r\n-Quiet = Off\r\n+Quiet = On \r\n"
      "[keyboard]\n Command Keys =\n@@ -2,2 +2,2 @@\n   |CTRL-A   1283\n-  |CTRL-B   1420\n"
      "+  |CTRL-B   2000\n\n@@\n+  |  X\n# 4 bytes of EDAT that belong to no field differ as "
      "well\n",
      sections);
  ASSERT_TRUE(std::holds_alternative<std::vector<FieldAssignment>>(parsed));
  const auto& assignments = std::get<std::vector<FieldAssignment>>(parsed);
  ASSERT_EQ(assignments.size(), 2U);

  const FieldAssignment& quiet = assignments[0];
  // Lines count from 1 with the two file header lines included. The "-" and "+" lines make one
  // assignment, placed at the "-" line.
  EXPECT_EQ(quiet.line, 4);
  EXPECT_EQ(sections[quiet.section].fields[quiet.field].name, "Quiet");
  ASSERT_TRUE(quiet.change);
  EXPECT_FALSE(quiet.change->records);
  EXPECT_EQ(quiet.change->from, "Off");
  // The text has a blank and a CR behind "On"; both are dropped from the value.
  EXPECT_EQ(quiet.change->to, "On");

  const FieldAssignment& keys = assignments[1];
  // A list's assignment stands at its " Name =" line, and each hunk keeps the line of its own
  // "@@".
  EXPECT_EQ(keys.line, 7);
  EXPECT_EQ(sections[keys.section].fields[keys.field].name, "Command Keys");
  ASSERT_TRUE(keys.change && keys.change->records);
  ASSERT_EQ(keys.change->hunks.size(), 2U);
  const RecordHunk& first = keys.change->hunks[0];
  EXPECT_EQ(first.line, 8);
  // The "@@" line counts records from 1, the hunk from 0, so -2 becomes 1. Its counts of 2 and 2
  // fit three records, because the context record belongs to both sides.
  EXPECT_EQ(first.left_start, std::optional<std::size_t>(1));
  EXPECT_EQ(first.right_start, std::optional<std::size_t>(1));
  ASSERT_EQ(first.records.size(), 3U);
  EXPECT_EQ(first.records[0].sign, ' ');
  EXPECT_EQ(first.records[0].text, "CTRL-A   1283");
  EXPECT_EQ(first.records[2].sign, '+');
  EXPECT_EQ(first.records[2].text, "CTRL-B   2000");
  // An "@@" line without places; the blanks of a record behind its "|" are its own.
  const RecordHunk& second = keys.change->hunks[1];
  EXPECT_FALSE(second.right_start);
  ASSERT_EQ(second.records.size(), 1U);
  EXPECT_EQ(second.records[0].text, "  X");
}

// A missing "+" line is reported at the line standing in its place, or at the "-" line when the
// text ends there. A wrong record count is reported at the "@@" line, where a count left out means
// 1: "-1,2 +1" asks for 2 before and 1 after, and a single "-" record gives 1 and 0.
TEST(ConfigPatch, AFaultyDiffIsRefusedAtItsLine) {
  const std::vector<ConfigSection> sections = config_sections(editor_list());
  const struct {
    std::string text;
    int line;
    std::string expected;
  } cases[] = {
      {"-Quiet = Off\n+Quiet = On\n", 1, "a [section] line before the first field"},
      {"[flags]\n+Quiet = On\n", 2, "a line \"-Name = Value\" before the line \"+Name = Value\""},
      {"[flags]\n-Quiet = Off\n[flags]\n", 3, "a line \"+Quiet = Value\" behind line 2"},
      {"[flags]\n-Quiet = Off\n+IC = On\n", 3, "a line \"+Quiet = Value\" behind line 2"},
      {"[flags]\n-Quiet = Off\n", 2, "a line \"+Quiet = Value\" behind line 2"},
      {"[flags]\n-Quiet = Off\n+Quiet = On\n-Quiet = On\n+Quiet = Off\n", 4,
       "each field once; \"Quiet\" was given on line 2 already"},
      {"[flags]\n-Quite = Off\n", 2, "the name of a field of [flags], not \"Quite\""},
      // A text with a diff's line in it is read as a diff, and its text lines refused.
      {"[flags]\nIC = On\n-Quiet = Off\n+Quiet = On\n", 2,
       "a line of a diff: \"-\", \"+\" or \" \" before a field or a record, a [section] line, an "
       "\"@@\" line or a comment"},
      {"[keyboard]\n Command Keys =\n-  |Null     1290\n", 3,
       "a line \"@@\" or \"@@ -FROM,COUNT +FROM,COUNT @@\" before the records"},
      {"[keyboard]\n Command Keys =\n@@ -1,2 +1 @@\n-  |Null     1290\n", 3,
       "as many records behind this line as it counts, 2 before and 1 after, not 1 and 0"},
      {"[keyboard]\n Command Keys =\n@@ -1 +1 x\n", 3,
       "a line \"@@\" or \"@@ -FROM,COUNT +FROM,COUNT @@\""},
      {"[keyboard]\n Command Keys =\n@@\n   |Null     1290\n", 3,
       "a \"-\" or \"+\" record behind this line"},
      {"--- A\n[keyboard]\n Command Keys =\n[flags]\n", 3,
       "an \"@@\" line and the records changed"},
      {"[flags]\n@@\n", 2, "an \"@@\" line only behind a line \" Name =\""},
      {"[flags]\n+  |x\n", 2, "a record of a list only behind a line \" Name =\""},
      {"[flags]\n-Quiet = Off\r+Quiet = On\n", 2, "line ends of LF or CR LF, not of CR alone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = parse_config_text(c.text, sections);
    ASSERT_TRUE(std::holds_alternative<ConfigTextError>(parsed));
    EXPECT_EQ(std::get<ConfigTextError>(parsed).line, c.line);
    EXPECT_EQ(std::get<ConfigTextError>(parsed).expected, c.expected);
  }
}

// A hunk from lines of a sign and a record each, as the diff writes them but for the "  |".
RecordHunk hunk(std::optional<std::size_t> right_start, const std::vector<std::string>& lines) {
  // The first character of each string is the sign and the rest the record, so no string may be
  // empty: substr(1) would throw.
  RecordHunk made;
  made.line = 10;
  made.left_start = right_start;
  made.right_start = right_start;
  for (const std::string& line : lines) made.records.push_back({line[0], line.substr(1)});
  return made;
}

// One side of a hunk can lie within the other, so finding a side does not settle whether the
// change was made. In "n a b" the old side "a" is there, yet "n" must not be added twice; in "a b
// c" the new side "b" is there, yet "c" must still go.
TEST(ConfigPatch, AListChangeFindsItsPlaceByTheRecordsAroundIt) {
  const struct {
    std::string why;
    // Hunks are placed in order, each helped by the one before. In the case "as far off as the one
    // before", the first is meant for 0 and found at 3, so the second is looked for at 8 + 3 = 11.
    // Without that shift the "m" at 7 would be nearer to 8 and the wrong "n" would change.
    std::vector<RecordHunk> hunks;
    std::string list;
    std::optional<std::string> carried;  // none: refused
  } cases[] = {
      {"in place", {hunk(1, {" b", "-c", "+C", " d"})}, "a\nb\nc\nd\ne", "a\nb\nC\nd\ne"},
      {"records before it added",
       {hunk(1, {" b", "-c", "+C", " d"})},
       "x\ny\na\nb\nc\nd",
       "x\ny\na\nb\nC\nd"},
      // Two places fit; the hunk's own is taken, and the next hunk is looked for as far off as
      // the first was found.
      {"the nearer of two",
       {hunk(4, {" b", "+n", " c"}), hunk(8, {" b", "-c"})},
       "x\nb\nc\ny\nz\nb\nc\nq\nb\nc\nb\nc",
       "x\nb\nc\ny\nz\nb\nn\nc\nq\nb\nb\nc"},
      // The first hunk is found three records off its place, and so is the second looked for.
      {"as far off as the one before",
       {hunk(0, {" a", "-b", "+B"}), hunk(8, {" m", "-n", "+N"})},
       "x\ny\nz\na\nb\np\nq\nm\nn\ns\nt\nm\nn",
       "x\ny\nz\na\nB\np\nq\nm\nn\ns\nt\nm\nN"},
      {"added at the head, and again", {hunk(0, {"+n", " a"})}, "a\nb", "n\na\nb"},
      {"added at the head, carried already", {hunk(0, {"+n", " a"})}, "n\na\nb", "n\na\nb"},
      {"one hunk carried, one not",
       {hunk(0, {"-a", "+A", " b"}), hunk(3, {" d", "+e"})},
       "A\nb\nc\nd",
       "A\nb\nc\nd\ne"},
      {"all removed", {hunk(0, {"-a", "-b"})}, "a\nb", ""},
      {"the last removed", {hunk(1, {" b", "-c"})}, "a\nb\nc", "a\nb"},
      {"the last removed already", {hunk(1, {" b", "-c"})}, "a\nb", "a\nb"},
      {"the removed record absent, the new one too",
       {hunk(1, {" b", "-c", "+C", " d"})},
       "a\nb\nd\ne",
       std::nullopt},
      {"the record around it changed",
       {hunk(1, {" b", "-c", "+C", " d"})},
       "a\nB\nc\nd",
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    FieldChange change;
    change.records = true;
    change.hunks = c.hunks;
    const auto result = changed_value(change, c.list, "[f] F", 3);
    if (!c.carried) {
      ASSERT_TRUE(std::holds_alternative<ChangeRefusal>(result));
      // The refusal points to the hunk that found no place, not to the field's line.
      EXPECT_EQ(std::get<ChangeRefusal>(result).line, 10);
      EXPECT_TRUE(test::contains(std::get<ChangeRefusal>(result).expected, "[f] F holding "));
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_EQ(std::get<std::string>(result), *c.carried);
  }
}

// A field that already holds the new value is accepted, so the same diff can be applied twice.
// Blanks around the held value do not count in the comparison.
TEST(ConfigPatch, AOneLineChangeTakesTheOldValueOrTheNewOne) {
  const FieldChange change{false, "Off", "On", {}};
  for (const std::string held : {"Off", "On", " Off "}) {
    const auto result = changed_value(change, held, "[flags] Quiet", 4);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << held;
    EXPECT_EQ(std::get<std::string>(result), "On");
  }
  const auto refused = changed_value(change, "05 Hex", "[flags] Quiet", 4);
  ASSERT_TRUE(std::holds_alternative<ChangeRefusal>(refused));
  // A one-line change has no hunks, so its refusal carries the line passed in.
  EXPECT_EQ(std::get<ChangeRefusal>(refused).line, 4);
  EXPECT_EQ(std::get<ChangeRefusal>(refused).expected,
            "[flags] Quiet holding \"Off\", or \"On\" with the change made, not \"05 Hex\"");
}

}  // namespace
}  // namespace qv
