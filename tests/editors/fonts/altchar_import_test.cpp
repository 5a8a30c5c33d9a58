/*
 * Scripted runs of the program check how glyphs from an ALTCHAR file are merged into the font
 * replacement list and into a numbered auxiliary buffer. Each test writes its input files, queues
 * keys and marks on a Scenario, and only then calls run(); screens, raw output and the saved
 * QV.EXE are examined afterwards. The file builder and the sample records are shared, so one set
 * of records shows how the two targets differ. Inputs that are refused or empty must leave QV.EXE
 * byte for byte as it was.
 */
#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

#include "editors/fonts/font_fixture.h"
#include "platform/device/key_codes.h"
#include "shell/program.h"

namespace qv {
namespace {

using namespace test::fonts;
using test::Scenario;

// A keyboard map of n entries, its end mark, then the records as given.
Bytes altchar_file(int map_entries, const std::vector<Bytes>& records) {
  // A map entry takes two bytes, so three entries put the end mark at offset 6. With map_entries 0
  // the file begins with the end mark.
  Bytes file;
  for (int k = 0; k < map_entries; ++k) file.insert(file.end(), {0x41, 0x42});
  file.insert(file.end(), {0xFF, 0xFF});
  for (const Bytes& r : records) file.insert(file.end(), r.begin(), r.end());
  return file;
}

const Glyph glyph_a = glyph_of({0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99});
const Glyph glyph_b = glyph_of({0xA1, 0xA2, 0xA3});

// Records as the file has them: a code byte 0x20 below the character.
std::vector<Bytes> sample_records() {
  // Adding 0x20 wraps within one byte: 0x21 gives 0x41, 0x60 gives 0x80, 0xE9 gives 0x09 (TAB) and
  // 0xE0 gives 0x00. The last entry has five bytes instead of ten, so it is a cut record that must
  // not be imported or counted.
  return {record(0x21, glyph_a), record(0x60, glyph_b), record(0xE9, glyph_b),
          record(0xE0, glyph_a), Bytes{0x22, 1, 2, 3, 4}};
}

TEST(AltcharImport, StandardImportMergesReplacingAndAppending) {
  Scenario s;
  s.write_file("ALTCHAR.CHR", altchar_file(3, sample_records()));
  // F4 opens the font menu, F2 starts the import and a bare RETURN accepts the default file name.
  // The same file is then imported again to show that a repeated import adds nothing.
  s.start().key(key::f(4)).key(key::f(2)).keys("\r").mark("first report");
  s.key(key::f(2)).keys("\r").mark("second report");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  const std::string out = s.device().output_text();
  EXPECT_TRUE(contains(out, "Enter Name Of ALTCHAR File For Changes: <A:ALTCHAR.CHR> "));
  // The raw output carries NUL bytes after the number, so the expected text needs the s suffix: a
  // plain literal would end at the first NUL. The screen rows checked further down show the same
  // text without them.
  EXPECT_TRUE(contains(out, "\r\n3\0\0\0\0 Keyboard Map Characters Skipped\r\n\n"s));
  // Character 0x80 is not counted, nor is character 0, which the list cannot hold.
  EXPECT_TRUE(contains(out, "\r\n2\0\0\0\0 Fonts Replaced, 1\0\0\0\0 Fonts Were New\r\n\n"s));
  // The first number counts every merged record, new ones included. In the first run 0x41 and TAB
  // make 2, of which only 0x41 is new; in the second run both exist already, giving 2 and 0.
  EXPECT_TRUE(contains(out, "\r\n2\0\0\0\0 Fonts Replaced, 0\0\0\0\0 Fonts Were New\r\n\n"s))
      << "the second run replaces what the first added";
  const VirtualTerminal& report = s.at("first report");
  EXPECT_EQ(report.row_trimmed(10), "3 Keyboard Map Characters Skipped");
  EXPECT_EQ(report.row_trimmed(13), "2 Fonts Replaced, 1 Fonts Were New");
  EXPECT_EQ(report.row_trimmed(15).substr(0, 29), "F0   Show Standard Font Table");
  EXPECT_TRUE(contains(s.text_at("second report"), "2 Fonts Replaced, 0 Fonts Were New"));
  // The list starts with a 0 byte, then holds 10-byte records, then a closing 0. The first
  // record's code is therefore at offset 1 and its nine glyph bytes start at offset 2.
  Bytes expected = area_of(s, s.original(), edat::Area::font_replacements);
  std::copy(glyph_b.begin(), glyph_b.end(), expected.begin() + 2);  // the TAB's record
  const Bytes a = record(0x41, glyph_a);
  // A new record goes behind the existing ones but before the closing 0, hence end() - 1.
  expected.insert(expected.end() - 1, a.begin(), a.end());
  EXPECT_EQ(area_of(s, s.read_file("QV.EXE"), edat::Area::font_replacements), expected);
}

TEST(AltcharImport, EmptyOrBrokenFilesChangeNothing) {
  struct Case {
    const char* name;
    Bytes file;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"only the end mark", Bytes{0xFF, 0xFF}, "0 Fonts Replaced, 0 Fonts Were New"},
      {"ends inside the map", Bytes{0x41, 0x42, 0xFF}, "Error In Altchar File"},
      {"no file", Bytes{}, "Cannot Open File"},
  };
  for (const Case& c : cases) {
    Scenario s;
    // An empty byte vector stands for a file that is not there, so nothing is written and the open
    // itself has to fail.
    if (!c.file.empty()) s.write_file("ALTCHAR.CHR", c.file);
    s.start().key(key::f(4)).key(key::f(2)).keys("\r").mark("returned").key(key::ret).key(key::ret);
    EXPECT_EQ(s.run(), exit_status::normal) << c.name;
    EXPECT_TRUE(contains(s.text_at("returned"), c.shown)) << c.name;
    EXPECT_EQ(s.read_file("QV.EXE"), s.original()) << c.name;
  }
  Scenario s;
  s.start().key(key::f(4)).key(key::f(2)).keys("NOSUCH.CHR\r").key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_TRUE(contains(s.device().output_text(), "NOSUCH.CHR\r\n\aCannot Open File\r\n"));
}

TEST(AltcharImport, AuxiliaryImportCreatesTheBufferOnceAndAppends) {
  Scenario s;
  s.write_file("FONTS.CHR", altchar_file(0, sample_records()));
  s.start().key(key::f(4)).key(key::f(7)).keys("7\r").keys("FONTS.CHR\r").mark("first report");
  // The name typed is the next default.
  s.keys("x").key(key::f(7)).keys("7\r").keys("\r").mark("second report").keys("x");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  const std::string out = s.device().output_text();
  EXPECT_TRUE(contains(out, "Enter Font Buffer Number (1-16\0\0\0): "s));
  EXPECT_TRUE(contains(out, "<A:FONTS.CHR> "));
  // Equal first and last positions mean the text occurs at most once in both imports together; the
  // check on the first report proves that it occurs at all.
  EXPECT_EQ(out.find("New Font Buffer Added"), out.rfind("New Font Buffer Added"));
  const std::string first = s.text_at("first report");
  EXPECT_TRUE(contains(first, "3 Fonts Replaced, 3 Fonts Were New"));
  EXPECT_TRUE(contains(first, "New Font Buffer Added"));
  EXPECT_TRUE(contains(first, "Push Any Key To Continue"));
  EXPECT_TRUE(contains(s.text_at("second report"), "3 Fonts Replaced, 0 Fonts Were New"));
  EXPECT_TRUE(contains(s.text_at("second report"), "Push Any Key To Continue"));
  Bytes expected{7, 3};
  // Records keep the order of the file. Character 0 is accepted here because a buffer is measured
  // by its count byte and not ended by a 0; 0x80 is left out here too.
  for (const Bytes& r : {record(0x41, glyph_a), record(0x09, glyph_b), record(0x00, glyph_a)}) {
    expected.insert(expected.end(), r.begin(), r.end());
  }
  expected.push_back(0xFF);
  EXPECT_EQ(area_of(s, s.read_file("QV.EXE"), edat::Area::auxiliary_fonts), expected);
}

// The count is one byte: a full buffer takes no further record, and the import stops there
// keeping what it merged.
TEST(AltcharImport, AuxiliaryImportStopsAtAFullBuffer) {
  demo::Options room;
  room.edat_index = 6000;
  Scenario s(room);
  // A buffer is its number, its count and its records, and 0xFF ends the area: 2 + 255 * 10 + 1 =
  // 2553 bytes. The codes run from 1 to 255, so character 0 is the only one missing.
  Bytes buffers{2, 255};
  for (int k = 1; k <= 255; ++k) {
    const Bytes r = record(static_cast<std::uint8_t>(k), Glyph{});
    buffers.insert(buffers.end(), r.begin(), r.end());
  }
  buffers.push_back(0xFF);
  set_area(s, edat::Area::auxiliary_fonts, buffers);
  // 0x41 exists and is replaced even though the buffer is full. Character 0 would need a 256th
  // record and stops the import, so the glyph for 0x42 is never merged although its record exists.
  s.write_file("ALTCHAR.CHR", altchar_file(0, {record(0x21, glyph_a), record(0xE0, glyph_b),
                                               record(0x22, glyph_b)}));
  s.start().key(key::f(4)).key(key::f(7)).keys("2\r").keys("\r").mark("report").keys("x");
  save_and_leave(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  const std::string report = s.text_at("report");
  EXPECT_TRUE(contains(report, "Font Buffer Is Full, It Holds At Most 255 Fonts"));
  EXPECT_TRUE(contains(report, "1 Fonts Replaced, 0 Fonts Were New"));
  EXPECT_TRUE(contains(report, "Push Any Key To Continue"));
  Bytes expected = buffers;
  // Codes start at 1, so 0x41 is record 0x40. Its glyph starts at 2 + 640 + 1 = 643, past the
  // number, the count and its own code byte.
  std::copy(glyph_a.begin(), glyph_a.end(), expected.begin() + 2 + 10 * 0x40 + 1);
  EXPECT_EQ(area_of(s, s.read_file("QV.EXE"), edat::Area::auxiliary_fonts), expected);
}

TEST(AltcharImport, AuxiliaryImportRefusesBadBufferNumbers) {
  Scenario s;
  // 17 is the first number above the range 1-16. No file name is queued, because the refusal comes
  // before the name would be asked for.
  s.start().key(key::f(4)).key(key::f(7)).keys("17\r").mark("refused").key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at("refused").row_trimmed(1), "Invalid Value");
  EXPECT_EQ(s.at("refused").row_attributes(1)[0], ' ') << "written plainly";
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
}

}  // namespace
}  // namespace qv
