/*
 * Builds small console fonts in memory, imports them into a copy of QV.EXE through the command
 * line, and checks the glyph rows that `--get` prints afterwards. The font builders return whole
 * files as strings, which a test writes into the fixture's folder, as they are, gzipped or cut
 * short. Successful imports are judged by the rows `records_of` picks from the listing, refused
 * ones by exit status, message and an executable still equal to `original`. Imports within one
 * test add up, since each works on the QV.EXE the one before it left.
 */
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "program_folder.h"
#include "support/text.h"

namespace qv {
namespace {

using FontImport = test::ProgramFolder;
using Bytes = std::vector<std::uint8_t>;

// Appends the value low byte first, the byte order of PSF header fields, whatever the host's own
// order: 32 becomes 20 00 00 00.
void put32(Bytes& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Version 1, 256 glyphs of 8 x 8, no Unicode table: glyph c has c in its top row, its sides lit
// below.
std::string psf1_by_position() {
  // The magic number, a mode byte of 0 (256 glyphs, no table) and the glyph height in bytes; the
  // whole font is 4 + 256 * 8 = 2052 bytes.
  Bytes font{0x36, 0x04, 0x00, 8};
  for (int c = 0; c < 256; ++c) {
    font.push_back(static_cast<std::uint8_t>(c));
    for (int r = 1; r < 8; ++r) font.push_back(0x81);
  }
  return {font.begin(), font.end()};
}

// Version 2 with a Unicode table: glyph 0 is A, glyph 1 is B and, in a sequence, C; glyph 2 is
// U+00E9 alone. Glyph g's rows are all g + 1.
std::string psf2_with_table(std::uint32_t width, std::uint32_t height) {
  // Rows are padded to whole bytes: a width of 8 takes 1 byte, a width of 12 takes 2.
  const std::uint32_t row_bytes = (width + 7) / 8;
  Bytes font{0x72, 0xB5, 0x4A, 0x86};
  put32(font, 0);
  // The header's own length: 4 magic bytes and seven 32-bit fields. The glyphs must begin right
  // behind it.
  put32(font, 32);
  put32(font, 1);  // a Unicode table
  put32(font, 3);
  put32(font, height * row_bytes);
  put32(font, height);
  put32(font, width);
  for (std::uint8_t g = 0; g < 3; ++g) font.insert(font.end(), height * row_bytes, g + 1);
  // One list per glyph in glyph order, each closed by FF. FE opens a sequence, here C with the
  // combining accent CC 81 (U+0301), so C never stands as a character by itself.
  const Bytes table{'A', 0xFF, 'B', 0xFE, 'C', 0xCC, 0x81, 0xFF, 0xC3, 0xA9, 0xFF};
  font.insert(font.end(), table.begin(), table.end());
  return {font.begin(), font.end()};
}

// Packs the data in one call, in memory.
std::string gzipped(const std::string& data) {
  z_stream stream{};
  // Adding 16 to the window bits asks zlib for a gzip header and trailer instead of its own
  // wrapper.
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // `deflateBound` needs the initialised stream. A buffer of that size lets a single `deflate`
  // with Z_FINISH reach Z_STREAM_END; the unused tail is cut off below.
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Collects the art of the lines that begin with the code and a space, in listing order and without
// that prefix: "41 .#.....#" gives ".#.....#" for code "41". A code without a record gives an
// empty list.
std::vector<std::string> records_of(const std::string& value, const std::string& code) {
  std::vector<std::string> rows;
  std::size_t at = 0;
  while (at < value.size()) {
    const std::size_t end = value.find('\n', at);
    const std::string line = value.substr(at, end - at);
    if (line.starts_with(code + " ")) rows.push_back(line.substr(code.size() + 1));
    // A last line without a newline must end the loop here, because `npos + 1` wraps to 0 and
    // would start over.
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return rows;
}

TEST_F(FontImport, AVersion1FontGoesByPositionIntoTheStandardReplacements) {
  write("EIGHT.PSF", psf1_by_position());
  // A dry run shows the glyphs as a diff and writes nothing.
  const auto plan =
      qvconfig({"--import-font", "EIGHT.PSF", "--into=standard", "--dry-run", "QV.EXE"});
  ASSERT_EQ(plan.status, 0) << plan.err;
  EXPECT_TRUE(test::contains(plan.out, "+++ QV.EXE\n[fonts]\n")) << plan.out;
  EXPECT_TRUE(read("QV.EXE") == original);
  const auto r = qvconfig({"--import-font", "EIGHT.PSF", "--into=standard", "QV.EXE"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto list = qvconfig({"--get", "fonts.Font Replacements", "QV.EXE"}).out;
  // 0x41 in the top row, the sides below, and the ninth row dark under the eight.
  EXPECT_EQ(records_of(list, "41"),
            (std::vector<std::string>{".#.....#", "#......#", "#......#", "#......#", "#......#",
                                      "#......#", "#......#", "#......#", "........"}));
  // Glyph 7E has 0x7E, binary 01111110, in its top row.
  EXPECT_EQ(records_of(list, "7E").front(), ".######.");
  EXPECT_TRUE(records_of(list, "1F").empty()) << "only the printable characters";
  EXPECT_TRUE(records_of(list, "7F").empty());
  EXPECT_EQ(records_of(list, "0D").size(), 9u) << "the delivered replacements stay";

  // The same font again changes nothing.
  const std::string imported = read("QV.EXE");
  const auto again = qvconfig({"--import-font", "EIGHT.PSF", "--into=standard", "QV.EXE"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(test::contains(again.err, "changes no glyph")) << again.err;
  EXPECT_TRUE(read("QV.EXE") == imported);
}

TEST_F(FontImport, AGzippedVersion2FontGoesByItsUnicodeTable) {
  write("SIXTEEN.PSF.GZ", gzipped(psf2_with_table(8, 16)));
  const auto r = qvconfig({"--import-font", "SIXTEEN.PSF.GZ", "--into=large", "QV.EXE"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto large = qvconfig({"--get", "fonts.Large Fonts", "QV.EXE"}).out;
  // Sixteen rows centred in eighteen: one dark row above and one below.
  std::vector<std::string> a(18, ".......#");
  a.front() = a.back() = "........";
  EXPECT_EQ(records_of(large, "41"), a);
  // Glyph 1's rows are all 2, binary 00000010. Row 0 is the dark centring row, so the glyph starts
  // at row 1.
  EXPECT_EQ(records_of(large, "42").at(1), "......#.");
  EXPECT_TRUE(records_of(large, "43").empty()) << "a character only in a sequence is none";

  // Into a buffer that is not there yet, 8 x 8 by position.
  write("EIGHT.PSF", psf1_by_position());
  const auto buffer = qvconfig({"--import-font", "EIGHT.PSF", "--into=buffer:5", "QV.EXE"});
  ASSERT_EQ(buffer.status, 0) << buffer.err;
  EXPECT_EQ(records_of(qvconfig({"--get", "fonts.Font Buffer 5", "QV.EXE"}).out, "20").size(), 9u);
}

TEST_F(FontImport, FontsThatDoNotFitAreRefusedNothingWritten) {
  std::string cut = psf1_by_position();
  // Leaves 996 bytes behind the 4-byte header, enough for 124 whole glyphs of the 256.
  cut.resize(1000);
  std::string broken_table = psf2_with_table(8, 8);
  broken_table.resize(broken_table.size() - 1);  // the last glyph's list has no end
  std::string packed = gzipped(psf1_by_position());
  packed.resize(packed.size() / 2);
  const struct {
    const char* name;
    std::string font;
    const char* into;
    const char* said;
  } cases[] = {
      {"wide", psf2_with_table(12, 16), "large", "12 x 16 pixels, and only fonts 8 pixels wide"},
      {"tall for the 8 x 9", psf2_with_table(8, 16), "standard",
       "the 8 x 9 glyphs take 8 x 8 or 8 x 9 (--into=large takes this one)"},
      {"short for large", psf1_by_position(), "large", "the large fonts take 8 x 14 to 8 x 18"},
      {"cut short", cut, "standard", "fewer than the 256 glyphs its header gives"},
      {"table cut short", broken_table, "standard", "its Unicode table is cut short"},
      {"gzip cut short", packed, "standard", "is cut short"},
      {"no font", "PK\x03\x04 a zip", "standard", "it is no console font (PSF version 1 or 2)"},
  };
  // All cases share one QV.EXE, so each refusal must leave it untouched for the next comparison
  // with `original`.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write("FONT.PSF", c.font);
    const auto r =
        qvconfig({"--import-font", "FONT.PSF", std::string("--into=") + c.into, "QV.EXE"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(test::contains(r.err, c.said)) << r.err;
    EXPECT_TRUE(test::contains(r.err, "nothing was written")) << r.err;
    EXPECT_TRUE(read("QV.EXE") == original) << "the executable was written";
  }
  // FONT.PSF still holds the last case's bytes, which gave status 1 above; status 2 shows that a
  // bad or absent target is reported as a different kind of error, whatever the font holds.
  const auto target = qvconfig({"--import-font", "FONT.PSF", "--into=buffer:17", "QV.EXE"});
  EXPECT_EQ(target.status, 2);
  const auto missing = qvconfig({"--import-font", "FONT.PSF", "QV.EXE"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(test::contains(missing.err, "--import-font wants --into=")) << missing.err;
}

// A font of the Debian console font package, where it is installed: its 8 x 8 into the
// replacements, its 8 x 16 into the large fonts, both by their Unicode tables.
TEST_F(FontImport, TheConsoleFontsOfTheDebianPackage) {
  const std::filesystem::path fonts = "/usr/share/consolefonts";
  if (!std::filesystem::exists(fonts / "Lat15-VGA8.psf.gz")) {
    GTEST_SKIP() << "console-setup-linux is not installed";
  }
  const auto small = qvconfig(
      {"--import-font", (fonts / "Lat15-VGA8.psf.gz").string(), "--into=standard", "QV.EXE"});
  ASSERT_EQ(small.status, 0) << small.err;
  const auto list = qvconfig({"--get", "fonts.Font Replacements", "QV.EXE"}).out;
  const auto a = records_of(list, "41");
  ASSERT_EQ(a.size(), 9u) << list;
  EXPECT_EQ(a.back(), "........") << "the ninth row under an 8-row glyph";
  EXPECT_NE(a[3].find('#'), std::string::npos);

  const auto large = qvconfig(
      {"--import-font", (fonts / "Lat15-VGA16.psf.gz").string(), "--into=large", "QV.EXE"});
  ASSERT_EQ(large.status, 0) << large.err;
  const auto big = qvconfig({"--get", "fonts.Large Fonts", "QV.EXE"}).out;
  // The first and last printable characters and a letter between them.
  for (const char* code : {"20", "41", "7E"}) EXPECT_EQ(records_of(big, code).size(), 18u) << code;
  EXPECT_EQ(records_of(big, "41").front(), "........");
  EXPECT_EQ(records_of(big, "41").back(), "........");
  // The sheet must also be drawable from the executable that now holds both imports.
  const auto sheet = qvconfig({"--font-sheet", "sheet.png", "QV.EXE"});
  EXPECT_EQ(sheet.status, 0) << sheet.err;
}

}  // namespace
}  // namespace qv
