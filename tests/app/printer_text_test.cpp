#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "program_folder.h"
#include "support/apply_cases.h"
#include "support/text.h"
#include "text_round_trip.h"

namespace qv {
namespace {

using PrinterText = test::TextRoundTrip;

// From the printer menu: back to the main menu, save, leave.
const std::string save_and_leave = " RETURN F12 RETURN";

// Printer menu F0, sequence 28, F1 change: typed behind its bytes.
const std::string standard_28_letters =
    "CR F8 F0 \"28\" CR F1 S-HOME \"ABCDEFGH\" CR RETURN" + save_and_leave;
// F2, user sequence 16: ESC 1 b enters 1B, then the three bytes the screens cannot tell apart.
const std::string user_16_odd_cells = "CR F8 F2 \"16\" CR ESC 1 b $ ' ] CR" + save_and_leave;
// F6 F3: the EPSON table, and the flag "Hardware Underline On Printer".
const std::string printer_type_epson = "CR F8 F6 F3 RETURN" + save_and_leave;
// F4: buffer 12, "A" mapped to 08 5F; then "B" to "x", newest first.
const std::string map_a = "F4 \"12\" CR A ESC \"08_\" CR";
const std::string map_b = "F4 \"12\" CR B x CR";
// An empty replacement for "A" unmaps it.
const std::string unmap_a = "F4 \"12\" CR A CR";

std::string changed(const std::string& name, const std::string& from, const std::string& to) {
  return "-" + name + " = " + from + "\n+" + name + " = " + to + "\n";
}

TEST_F(PrinterText, SequenceChangesAreOneLineEach) {
  check_action(standard_28_letters, "[printer]\n" + changed("Standard Sequence 28 (End Special 6)",
                                                            "empty", "A B C D E F G H"));
  // 24, 27 and 5D show on the screens as another character, a blank and "}": here they are
  // their own characters, so that the text reads back.
  check_action(user_16_odd_cells,
               "[printer]\n" + changed("User Sequence 16", "empty", "ESC $ ' ]"));
}

TEST_F(PrinterText, APrinterTypeCopiesItsTableAndSetsTheFlag) {
  const std::vector<std::pair<int, std::string>> epson = {
      {0, "ESC S 0"},  {1, "ESC T"},        {2, "ESC S 1"},     {3, "ESC T"},  {7, "ESC 2"},
      {8, "ESC 0"},    {9, "ESC P"},        {10, "ESC M"},      {14, "ESC @"}, {15, "ESC - 1"},
      {16, "ESC - 0"}, {17, "0F"},          {18, "12"},         {19, "0E"},    {20, "14"},
      {21, "ESC E"},   {22, "ESC F"},       {23, "ESC G"},      {24, "ESC H"}, {25, "ESC 4"},
      {26, "ESC 5"},   {27, "ESC % 01 00"}, {28, "ESC % 00 00"}};
  const char* const names[] = {
      "Start Superscript", "End Superscript", "Start Subscript",   "End Superscript",
      "Backspace",         "Underline",       "Strikeout",         "6 Lines Per Inch",
      "8 Lines Per Inch",  "10 Pitch",        "12 Pitch",          "Microspace",
      "Vertical",          "Horizontal",      "Return to Default", "Start Underline",
      "Stop Underline",    "Start Special 1", "End Special 1",     "Start Special 2",
      "End Special 2",     "Start Special 3", "End Special 3",     "Start Special 4",
      "End Special 4",     "Start Special 5", "End Special 5",     "Start Special 6",
      "End Special 6"};
  std::string diff =
      "[flags]\n" + changed("Hardware Underline On Printer", "Off", "On") + "[printer]\n";
  for (const auto& [k, cells] : epson) {
    diff +=
        changed("Standard Sequence " + std::to_string(k) + " (" + names[k] + ")", "empty", cells);
  }
  check_action(printer_type_epson, diff);
}

TEST_F(PrinterText, MapEntriesAddedAndRemovedAreLinesOfTheBuffer) {
  check_action("CR F8 " + map_a + save_and_leave,
               "[printer]\n Printer Map Buffers =\n+  |Buffer 12\n+  |  A -> 08 _\n");

  // From a file with buffers 12 and 3: an entry unmapped, the only entry of a buffer unmapped
  // (the buffer goes with it), a replacement changed, an entry added in front.
  write("QV.EXE", original);
  write("keys.txt", "CR F8 " + map_a + " " + map_b + " F4 \"3\" CR x y CR" + save_and_leave);
  ASSERT_EQ(qvconfig({"--terminal=h19", "--keys", "keys.txt"}).status, 0);
  const std::string delivered = original;
  original = read("QV.EXE");
  EXPECT_TRUE(test::contains(qvconfig({"--dump", "QV.EXE"}).out,
                             "Printer Map Buffers =\n  |Buffer 12\n  |  B -> x\n  |  A -> 08 _\n"
                             "  |Buffer 3\n  |  x -> y\n  |End\n"));
  check_action("CR F8 " + unmap_a + save_and_leave,
               "[printer]\n Printer Map Buffers =\n-  |  A -> 08 _\n");
  check_action("CR F8 F4 \"3\" CR x CR" + save_and_leave,
               "[printer]\n Printer Map Buffers =\n-  |Buffer 3\n-  |  x -> y\n");
  check_action("CR F8 F4 \"12\" CR B \"yz\" CR" + save_and_leave,
               "[printer]\n Printer Map Buffers =\n-  |  B -> x\n+  |  B -> y z\n");
  check_action("CR F8 F4 \"12\" CR C ESC \"1b\" CR" + save_and_leave,
               "[printer]\n Printer Map Buffers =\n+  |  C -> ESC\n");
  original = delivered;
}

std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (!text.empty()) text += ' ';
    text += digits[b >> 4];
    text += digits[b & 0x0F];
  }
  return text;
}

// Restored files may hold what the editor never makes; the text carries it whole, so that the
// whole dump applied to another file gives the same area.
TEST_F(PrinterText, WhatOnlyARestoredFileHoldsIsCarriedWhole) {
  // A sequence of 150 bytes, the other 28 empty, and two bytes behind the table.
  std::string long_table(1, static_cast<char>(150));
  std::string long_bytes;
  for (int i = 0; i < 150; ++i) long_bytes += static_cast<char>(i);
  long_table += long_bytes + std::string(28, '\0') + "AB";
  write("LONG.SAV", long_table);
  check_action(
      "CR F8 F7 F1 \"LONG\" CR RETURN" + save_and_leave,
      "[printer]\n" +
          changed("Standard Sequence 0 (Start Superscript)", "empty", "Bytes " + hex(long_bytes)) +
          changed("Bytes After The Standard Sequences", "none", "41 42"));

  // Ten user sequences, and a length byte with too few bytes behind it.
  write("SHORT.SAV", std::string(10, '\0') + "\x05\x41");
  std::string diff = "[printer]\n";
  for (int k = 10; k < 30; ++k)
    diff += changed("User Sequence " + std::to_string(k), "empty", "absent");
  diff += changed("Bytes After The User Sequences", "none", "05 41");
  // The area is cut behind sequence 9, then the two bytes come behind it: a growth the header's
  // size fields keep, where the restore shrank the area once. The configuration is the same.
  write("QV.EXE", original);
  write("keys.txt", "CR F8 F7 F3 \"SHORT\" CR RETURN" + save_and_leave);
  ASSERT_EQ(qvconfig({"--terminal=h19", "--keys", "keys.txt"}).status, 0);
  write("ORIGINAL.EXE", original);
  EXPECT_EQ(qvconfig({"--diff", "ORIGINAL.EXE", "QV.EXE"}).out,
            "--- ORIGINAL.EXE\n+++ QV.EXE\n" + diff);
  write("dump.txt", qvconfig({"--dump", "QV.EXE"}).out);
  EXPECT_EQ(qvconfig({"--apply", "dump.txt", "ORIGINAL.EXE"}).status, 0);
  EXPECT_EQ(qvconfig({"--diff", "ORIGINAL.EXE", "QV.EXE"}).status, 0);
  EXPECT_EQ(read("ORIGINAL.EXE").substr(0x200), read("QV.EXE").substr(0x200));

  // Maps: a buffer number above 16, an entry of no bytes and a second entry of a character, a
  // buffer's tail too short for an entry, a second buffer 2, and bytes behind the end mark.
  write("ODD.SAV", std::string("\x14\x00\x00"
                               "\x02\x0A\x00"
                               "c\x00"
                               "A\x01"
                               "a"
                               "A\x01"
                               "b"
                               "B\x09"
                               "\x02\x00\x00"
                               "\xFF\x01\x02",
                               22));
  check_action("CR F8 F7 F5 \"ODD\" CR RETURN" + save_and_leave,
               "[printer]\n"
               " Printer Map Buffers =\n"
               "+  |Bytes 14 00 00\n"
               "+  |Buffer 2\n"
               "+  |  Bytes 63 00\n"
               "+  |  A -> a\n"
               "+  |  Bytes 41 01 62\n"
               "+  |  Bytes 42 09\n"
               "+  |Bytes 02 00 00\n"
               "+  |Bytes 01 02\n");
  // No end mark: a header cut short.
  write("CUT.SAV", "\x08\x01");
  check_action("CR F8 F7 F5 \"CUT\" CR RETURN" + save_and_leave,
               "[printer]\n Printer Map Buffers =\n-  |End\n+  |Bytes 08 01\n+  |No End Mark\n");
}

// The delivered tables: 29 empty standard sequences, 30 empty user ones, the end mark alone.
TEST_F(PrinterText, TheDeliveredTables) {
  const auto dump = qvconfig({"--dump", "QV.EXE"});
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_TRUE(test::contains(dump.out,
                             "[printer]\n"
                             "Standard Sequence 0 (Start Superscript) = empty\n"
                             "Standard Sequence 1 (End Superscript) = empty\n"
                             "Standard Sequence 2 (Start Subscript) = empty\n"
                             "Standard Sequence 3 (End Superscript) = empty\n"))
      << dump.out;
  EXPECT_TRUE(test::contains(dump.out,
                             "Standard Sequence 28 (End Special 6) = empty\n"
                             "Bytes After The Standard Sequences = none\n"
                             "User Sequence 0 = empty\n"));
  EXPECT_TRUE(test::contains(dump.out,
                             "User Sequence 29 = empty\n"
                             "Bytes After The User Sequences = none\n"
                             "Printer Map Buffers = End\n"));
  const auto json = qvconfig({"--dump=json", "QV.EXE"});
  EXPECT_TRUE(test::contains(json.out,
                             "\"printer\": {\n      \"Standard Sequence 0 (Start "
                             "Superscript)\": \"empty\","));
  EXPECT_TRUE(test::contains(json.out, "\"Printer Map Buffers\": [\n        \"End\"\n      ]\n"));
}

// A hand edit in the forms a person types: lower-case hexadecimal digits, blanks of any
// width, entries without their indent; the dump then writes them in its own forms.
TEST_F(PrinterText, AHandEditIsReadInTheEditorsTerms) {
  write("edit.txt",
        "[printer]\n"
        "User Sequence 2 =   esc 1b  0d }  ]\n"
        "Standard Sequence 5 (Underline) = Bytes 08 5f\n"
        "Printer Map Buffers =\n"
        "  |Buffer 0\n"
        "  |a -> 1b 40\n"
        "  |Buffer 16\n"
        "  |  0d -> 0d 0a\n"
        "  |End\n");
  const auto applied = qvconfig({"--apply", "edit.txt", "QV.EXE"});
  ASSERT_EQ(applied.status, 0) << applied.err;
  const std::string dump = qvconfig({"--dump", "QV.EXE"}).out;
  EXPECT_TRUE(test::contains(dump, "\nUser Sequence 2 = ESC ESC 0D } ]\n")) << dump;
  EXPECT_TRUE(test::contains(dump, "\nStandard Sequence 5 (Underline) = 08 _\n")) << dump;
  EXPECT_TRUE(test::contains(dump,
                             "\nPrinter Map Buffers =\n  |Buffer 0\n  |  a -> ESC @\n"
                             "  |Buffer 16\n  |  0D -> 0D 0A\n  |End\n"))
      << dump;
  // The same text again changes nothing.
  const std::string once = read("QV.EXE");
  EXPECT_EQ(qvconfig({"--apply", "edit.txt", "QV.EXE"}).status, 0);
  EXPECT_EQ(read("QV.EXE"), once);
}

// `count` times " " and `cell`.
std::string cells(const std::string& cell, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += " " + cell;
  return text;
}

// What the editor would refuse, apply refuses with its rule and the line, and writes nothing;
// what it takes at its limits apply takes.
TEST_F(PrinterText, RefusalsNameTheEditorsRuleAndTheLine) {
  const std::string hundred_and_one = cells("A", 101);
  const std::string too_long = "Bytes" + cells("41", 256);
  const std::string no_room = cells("00", 30000);
  test::expect_refused(
      applying_to({"OTHER.EXE", "QV.EXE"}),
      {
          {"[printer]\nUser Sequence 0 = A\nStandard Sequence 4 (Backspace) = ESC 08x\n",
           "bad.txt:3: expected byte cells as the sequence screens show them"},
          {"[printer]\nUser Sequence 0 = Hello\n", "bad.txt:2: expected byte cells"},
          {"[printer]\nUser Sequence 1 =" + hundred_and_one + "\n",
           "bad.txt:2: expected at most 100 byte cells, the byte-string editor's limit"},
          {"[printer]\nUser Sequence 1 = " + too_long + "\n",
           "bad.txt:2: expected Bytes and 1 to 255 pairs of hexadecimal digits"},
          {"[printer]\nUser Sequence 1 = Bytes 4\n",
           "bad.txt:2: expected Bytes and 1 to 255 pairs"},
          {"[printer]\nBytes After The User Sequences = x\n",
           "bad.txt:2: expected none, or pairs of hexadecimal digits"},
          {"[printer]\nBytes After The User Sequences =" + no_room + "\n",
           "bad.txt:2: expected a change that fits (Not Enough Room In QV.EXE For This Change)"},
          {"[printer]\nPrinter Map Buffers =\n  |Buffer 17\n  |End\n",
           "bad.txt:2: expected on value line 1 (\"Buffer 17\"), a buffer number 0 to 16, as the "
           "map editor takes"},
          {"[printer]\nPrinter Map Buffers =\n  |Buffer 3\n  |  A ->\n  |End\n",
           "bad.txt:2: expected on value line 2 (\"  A ->\"), a replacement of 1 to 100 byte "
           "cells, the byte-string editor's limit (a character without one is not mapped: leave "
           "its line out)"},
          {"[printer]\nPrinter Map Buffers =\n  |Buffer 3\n  |  A -> " + hundred_and_one +
               "\n  |End\n",
           "bad.txt:2: expected on value line 2 (\"  A -> " + hundred_and_one +
               "\"), a replacement of 1 to 100 byte cells"},
          {"[printer]\nPrinter Map Buffers =\n  |Buffer 3\n  |  A -> 41\n  |  A -> 42\n  |End\n",
           "bad.txt:2: expected on value line 3 (\"  A -> 42\"), each character once in a buffer; "
           "A is mapped twice"},
          {"[printer]\nPrinter Map Buffers =\n  |Buffer 3\n  |Buffer 3\n  |End\n",
           "bad.txt:2: expected on value line 2 (\"Buffer 3\"), each buffer once; Buffer 3 is "
           "there twice"},
          {"[printer]\nPrinter Map Buffers =\n  |A -> 41\n  |End\n",
           "bad.txt:2: expected on value line 1 (\"A -> 41\"), an entry under the line \"Buffer\" "
           "of its buffer"},
          {"[printer]\nPrinter Map Buffers = Buffer 3\n", "the line \"End\" is missing"},
          {"[printer]\nPrinter Map Buffers =\n  |End\n  |Buffer 2\n",
           "bad.txt:2: expected on value line 2 (\"Buffer 2\"), nothing after \"End\" but one line "
           "\"Bytes\""},
          {"[printer]\nPrinter Map Buffers =\n  |Buffer 2\n  |  A = 41\n  |End\n",
           "bad.txt:2: expected on value line 2 (\"  A = 41\"), lines \"Buffer 0\" to \"Buffer "
           "16\""},
          // Bytes lines only for what the buffers cannot be read as.
          {"[printer]\nPrinter Map Buffers =\n  |Bytes 03 00 00\n  |End\n",
           "bad.txt:2: expected \"Bytes\" lines only for what no buffer or entry line can stand "
           "for; "
           "these bytes read back as \"Buffer 3\" at value line 1"},
          {"[printer]\nPrinter Map Buffers =\n  |Bytes FF\n  |No End Mark\n",
           "read back as \"End\" at value line 1"},
      });
  // 100 cells, as the byte-string editor takes; 255 bytes, as a length byte counts; the last
  // buffer, with a replacement of 100 cells.
  test::expect_taken(
      applying_to({"OTHER.EXE", "QV.EXE"}),
      {
          "[printer]\nUser Sequence 1 =" + cells("A", 100) + "\n",
          "[printer]\nUser Sequence 1 = Bytes" + cells("41", 255) + "\n",
          "[printer]\nStandard Sequence 5 (Underline) = Bytes" + cells("5F", 255) + "\n",
          "[printer]\nPrinter Map Buffers =\n  |Buffer 16\n  |  A ->" + cells("B", 100) +
              "\n  |End\n",
      });

  // A table that ends early: its sequences come one after another, and the bytes behind it
  // make no whole sequence.
  write("QV.EXE", original);
  std::string short_text = "[printer]\n";
  for (int k = 10; k < 30; ++k) short_text += "User Sequence " + std::to_string(k) + " = absent\n";
  write("short.txt", short_text);
  ASSERT_EQ(qvconfig({"--apply", "short.txt", "QV.EXE"}).status, 0);
  const std::string short_table = read("QV.EXE");
  EXPECT_TRUE(test::contains(qvconfig({"--dump", "QV.EXE"}).out,
                             "User Sequence 9 = empty\nUser Sequence 10 = absent\n"));
  test::ApplyTarget short_target = applying_to({"QV.EXE"});
  short_target.original = short_table;
  test::expect_refused(short_target,
                       {
                           {"[printer]\nUser Sequence 12 = A\n",
                            "bad.txt:2: expected absent, as sequence 10 is: a table holds its "
                            "sequences one after another, so that one is given first"},
                           {"[printer]\nBytes After The User Sequences = 01 41\n",
                            "bad.txt:2: expected bytes that make no whole sequence"},
                       });
  // The next one, and bytes that cannot make one, are taken.
  write("next.txt", "[printer]\nUser Sequence 10 = A\nBytes After The User Sequences = 02 41\n");
  EXPECT_EQ(qvconfig({"--apply", "next.txt", "QV.EXE"}).status, 0);
  EXPECT_TRUE(test::contains(qvconfig({"--dump", "QV.EXE"}).out,
                             "User Sequence 10 = A\nUser Sequence 11 = absent\n"));
  EXPECT_TRUE(test::contains(qvconfig({"--dump", "QV.EXE"}).out,
                             "Bytes After The User Sequences = 02 41\n"));
}

// An absent sequence ends its table, so the sequences and bytes behind it go too: only when the
// text gives each of them as absent (or none) as well, in any order. One line alone would have
// lost all the others without a word.
TEST_F(PrinterText, AbsentEndsTheTableOnlyWhereTheTextSaysSoOfEveryLaterSequence) {
  std::string underline_on = "[printer]\nStandard Sequence 5 (Underline) = absent\n";
  test::expect_refused(
      applying_to({"OTHER.EXE", "QV.EXE"}),
      {
          {underline_on,
           "bad.txt:2: expected a value that changes no other field than its own; this one "
           "changes 23 of them, the first \"Standard Sequence 6 (Strikeout)\", to \"absent\", "
           "which the text does not name: give each its value as well"},
          // A field named earlier in the text counts as well: it is not undone by a later line.
          {"[printer]\nStandard Sequence 28 (End Special 6) = A\nUser Sequence 29 = absent\n"
           "Bytes After The User Sequences = 05 41\nUser Sequence 28 = absent\n",
           "bad.txt:5: expected a value that changes no other field than its own; this one "
           "changes \"Bytes After The User Sequences\", to \"none\", whose value line 4 gave"},
      });

  // The bytes behind a table go with its last sequence: the text says so of them too.
  write("rest.txt", "[printer]\nBytes After The Standard Sequences = 05 41\n");
  ASSERT_EQ(qvconfig({"--apply", "rest.txt", "QV.EXE"}).status, 0);
  const std::string with_rest = read("QV.EXE");
  write("last.txt", "[printer]\nStandard Sequence 28 (End Special 6) = absent\n");
  const auto last = qvconfig({"--apply", "last.txt", "QV.EXE"});
  EXPECT_EQ(last.status, 1);
  EXPECT_TRUE(
      test::contains(last.err, "changes \"Bytes After The Standard Sequences\", to \"none\""))
      << last.err;
  EXPECT_TRUE(read("QV.EXE") == with_rest);

  // Every later one given as absent, the last first: taken, and the user table is kept.
  std::string all_later = "[printer]\nBytes After The Standard Sequences = none\n";
  for (int k = 28; k > 5; --k) {
    const std::string name = "Standard Sequence " + std::to_string(k) + " (";
    const std::string dump = qvconfig({"--dump", "QV.EXE"}).out;
    const std::size_t at = dump.find(name);
    ASSERT_NE(at, std::string::npos) << name;
    all_later += dump.substr(at, dump.find(" = ", at) - at) + " = absent\n";
  }
  write("all.txt", all_later + underline_on.substr(std::string("[printer]\n").size()));
  const auto all = qvconfig({"--apply", "all.txt", "QV.EXE"});
  EXPECT_EQ(all.status, 0) << all.err;
  const std::string dump = qvconfig({"--dump", "QV.EXE"}).out;
  EXPECT_TRUE(test::contains(dump,
                             "Standard Sequence 4 (Backspace) = empty\n"
                             "Standard Sequence 5 (Underline) = absent\n"))
      << dump;
  EXPECT_TRUE(
      test::contains(dump, "Bytes After The Standard Sequences = none\nUser Sequence 0 = empty\n"));
  EXPECT_TRUE(test::contains(dump, "User Sequence 29 = empty\n"));
}

}  // namespace
}  // namespace qv
