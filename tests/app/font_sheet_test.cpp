#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "program_folder.h"
#include "support/png_reader.h"
#include "support/text.h"

namespace qv {
namespace {

using FontSheet = test::ProgramFolder;

// The sheet's geometry, stated here on its own so that a glyph drawn out of place fails: each
// glyph pixel a 3 x 3 square behind a 1-pixel grid line, a glyph's grid starting 19 pixels right
// of its code, sixteen entries of 60 pixels to a row below a 14-pixel label, 8 pixels of margin.
struct Place {
  int left = 0;
  int top = 0;
};
constexpr int pitch = 4;
Place standard(int code) {
  return {8 + (code % 16) * 60 + 19, 8 + 14 + (code / 16) * (37 + 6)};
}
// The demonstration executable has no auxiliary buffers and no large fonts: the special fonts
// follow the standard table and the empty large-font group's label, four to a row.
Place special(int index) {
  return {8 + (index % 4) * 240, 740 + (index / 4) * (14 + 37 + 6) + 14};
}
Place small_digit(int digit) {
  return {8 + digit * 60 + 8 + 3, 990};
}
constexpr int sheet_width = 976;
constexpr int sheet_height = 1025;

bool pixel_lit(const test::DecodedPng& png, Place at, int row, int column) {
  const int x = at.left + 1 + column * pitch + 1;
  const int y = at.top + 1 + row * pitch + 1;
  const std::size_t i = (std::size_t(y) * std::size_t(png.width) + std::size_t(x)) * 3;
  return png.rgb[i] + png.rgb[i + 1] + png.rgb[i + 2] >= 3 * 128;
}

std::vector<std::uint8_t> rows_at(const test::DecodedPng& png, Place at, int rows, int columns) {
  std::vector<std::uint8_t> bits(std::size_t(rows), 0);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (pixel_lit(png, at, r, c)) bits[std::size_t(r)] |= std::uint8_t(0x80 >> c);
    }
  }
  return bits;
}

void paint(test::DecodedPng& png, int x, int y, std::uint8_t level) {
  const std::size_t i = (std::size_t(y) * std::size_t(png.width) + std::size_t(x)) * 3;
  png.rgb[i] = png.rgb[i + 1] = png.rgb[i + 2] = level;
}

// Paints a glyph pixel's whole square, as a person with a paint program would.
void paint_square(test::DecodedPng& png, Place at, int row, int column, std::uint8_t level) {
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      paint(png, at.left + 1 + column * pitch + x, at.top + 1 + row * pitch + y, level);
    }
  }
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

// A glyph's rows from the art lines of --get ("0D ......#." behind a code, or bare rows).
std::vector<std::uint8_t> art_rows(const std::string& text, const std::string& code) {
  std::vector<std::uint8_t> rows;
  for (const std::string& line : split_lines(text)) {
    std::string art = line;
    if (!code.empty()) {
      if (!line.starts_with(code + " ")) continue;
      art = line.substr(code.size() + 1);
    }
    std::uint8_t bits = 0;
    for (std::size_t c = 0; c < art.size(); ++c) {
      if (art[c] == '#') bits |= std::uint8_t(0x80 >> c);
    }
    rows.push_back(bits);
  }
  return rows;
}

class FontSheetFile : public FontSheet {
 protected:
  test::DecodedPng sheet() {
    const auto r = qvconfig({"--font-sheet", "sheet.png", "QV.EXE"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto png = test::read_png(folder / "sheet.png");
    EXPECT_TRUE(png.has_value());
    return png.value_or(test::DecodedPng{});
  }
};

TEST_F(FontSheetFile, ShowsEveryFontAtItsPlaceWithTheMenusMarks) {
  const test::DecodedPng png = sheet();
  ASSERT_EQ(png.width, sheet_width);
  ASSERT_EQ(png.height, sheet_height);

  // A replacement, as the dump has it.
  const auto replacements = qvconfig({"--get", "fonts.Font Replacements", "QV.EXE"});
  EXPECT_EQ(rows_at(png, standard(0x0D), 9, 8), art_rows(replacements.out, "0D"));
  // A code without a glyph of its own shows its two small digits: 1 over 0.
  EXPECT_EQ(rows_at(png, standard(0x10), 9, 8),
            (std::vector<std::uint8_t>{0x40, 0xC0, 0x40, 0x40, 0xE6, 0x09, 0x09, 0x09, 0x06}));
  const auto end_of_file = qvconfig({"--get", "fonts.End Of File Font", "QV.EXE"});
  EXPECT_EQ(rows_at(png, special(12), 9, 8), art_rows(end_of_file.out, ""));
  EXPECT_EQ(rows_at(png, small_digit(1), 5, 4),
            (std::vector<std::uint8_t>{0x40, 0xC0, 0x40, 0x40, 0xE0}));

  // The replacement mark, the tip of a caret under the code, only where a replacement is.
  const auto caret_tip = [&](int code) {
    const Place at = standard(code);
    const std::size_t i =
        (std::size_t(at.top + 11) * std::size_t(png.width) + std::size_t(at.left - 11)) * 3;
    return png.rgb[i] == 0xFF && png.rgb[i + 1] == 0xC0 && png.rgb[i + 2] == 0;
  };
  EXPECT_TRUE(caret_tip(0x0D));
  EXPECT_TRUE(caret_tip(0xD5));
  EXPECT_FALSE(caret_tip(0x41));
  EXPECT_FALSE(caret_tip(0x10));
}

TEST_F(FontSheetFile, ThreeChangedPixelsChangeExactlyThoseBytes) {
  test::DecodedPng png = sheet();
  paint_square(png, standard(0x0D), 0, 0, 0xFF);  // a replacement's top left pixel lit
  paint_square(png, special(12), 0, 0, 0xE0);     // the End Of File Font's, brightly enough
  paint_square(png, small_digit(1), 0, 0, 0xFF);  // the small digit 1's (04 becomes 0C)
  ASSERT_TRUE(test::write_png(png, folder / "drawn.png"));

  const auto r = qvconfig({"--apply", "drawn.png", "QV.EXE"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string changed = read("QV.EXE");
  // Every save fills the file's last 512-byte page with zeros, as the word processor's own does.
  ASSERT_EQ(changed.size(), (original.size() + 511) / 512 * 512);
  EXPECT_EQ(changed.find_first_not_of('\0', original.size()), std::string::npos);
  // The header's size fields are the save's; the configuration lies behind them.
  std::vector<int> flipped;
  for (std::size_t i = 512; i < original.size(); ++i) {
    if (changed[i] != original[i]) flipped.push_back((changed[i] ^ original[i]) & 0xFF);
  }
  // In file order: the flag every save sets to 1, then the three pixels' bits.
  EXPECT_EQ(flipped, (std::vector<int>{0x01, 0x08, 0x80, 0x80}))
      << "configured flag, small font, special font, replacements";

  // A sheet of the changed file reads back as that file: nothing to change.
  const auto written = qvconfig({"--font-sheet", "again.png", "QV.EXE"});
  ASSERT_EQ(written.status, 0) << written.err;
  const auto again = qvconfig({"--apply", "again.png", "QV.EXE"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(test::contains(again.err, "changes no glyph")) << again.err;
  EXPECT_TRUE(read("QV.EXE") == changed);
}

// A glyph of the standard table that has no replacement yet gets one, at the end of the list.
TEST_F(FontSheetFile, AGlyphWithoutReplacementBecomesANewOne) {
  test::DecodedPng png = sheet();
  paint_square(png, standard(0x41), 8, 7, 0xFF);
  ASSERT_TRUE(test::write_png(png, folder / "drawn.png"));
  const auto r = qvconfig({"--apply", "drawn.png", "QV.EXE"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto replacements = qvconfig({"--get", "fonts.Font Replacements", "QV.EXE"});
  const auto lines = split_lines(replacements.out);
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines.back(), "41 .......#");
  EXPECT_EQ(art_rows(replacements.out, "41"), rows_at(png, standard(0x41), 9, 8));
  const auto sheet_after = sheet();
  EXPECT_EQ(rows_at(sheet_after, standard(0x41), 9, 8), rows_at(png, standard(0x41), 9, 8));
}

TEST_F(FontSheetFile, APictureWithoutTheLayoutIsRefusedNothingWritten) {
  const test::DecodedPng png = sheet();
  const auto shifted = [&] {
    test::DecodedPng moved = png;
    for (int y = 0; y < png.height; ++y) {
      for (int x = png.width - 1; x > 0; --x) {
        for (int k = 0; k < 3; ++k) {
          moved.rgb[(std::size_t(y) * std::size_t(png.width) + std::size_t(x)) * 3 + k] =
              png.rgb[(std::size_t(y) * std::size_t(png.width) + std::size_t(x - 1)) * 3 + k];
        }
      }
    }
    return moved;
  };
  test::DecodedPng small{640, 400, std::vector<std::uint8_t>(640 * 400 * 3, 0)};
  test::DecodedPng frame = png;
  paint(frame, special(12).left, special(12).top + 5, 0);
  test::DecodedPng code_zero = png;
  paint_square(code_zero, standard(0x00), 0, 7, 0xFF);
  const struct {
    const char* name;
    test::DecodedPng picture;
    const char* said;
  } cases[] = {
      {"size", small, "the sheet is 640 x 400 pixels, and a sheet of these fonts is 976 x 1025"},
      {"frame", frame, "the grid of End Of File Font is not where a sheet of these fonts has it"},
      {"shifted", shifted(), "the grid of code 00 of the standard font table"},
      {"code zero", code_zero, "code 00 can have no glyph of its own in Font Replacements"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(test::write_png(c.picture, folder / "drawn.png"));
    const auto r = qvconfig({"--apply", "drawn.png", "QV.EXE"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(test::contains(r.err, c.said)) << r.err;
    EXPECT_TRUE(test::contains(r.err, "nothing was written")) << r.err;
    EXPECT_TRUE(read("QV.EXE") == original) << "the executable was written";
  }
  // A file that begins as a PNG and is none.
  write("drawn.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not a picture at all");
  const auto r = qvconfig({"--apply", "drawn.png", "QV.EXE"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(test::contains(r.err, "a damaged or unreadable PNG picture")) << r.err;
  EXPECT_TRUE(read("QV.EXE") == original) << "the executable was written";
}

// Each field's value is a whole list: a sheet goes to several files only where their lists agree.
TEST_F(FontSheetFile, GoesToSeveralFilesOnlyWhereTheirFontsAgree) {
  test::DecodedPng png = sheet();
  paint_square(png, standard(0x0D), 0, 0, 0xFF);
  ASSERT_TRUE(test::write_png(png, folder / "drawn.png"));
  write("SAME.EXE", original);
  write("OTHER.EXE", original);
  // OTHER.EXE has one more replacement.
  test::DecodedPng more = png;
  paint_square(more, standard(0x41), 0, 0, 0xFF);
  ASSERT_TRUE(test::write_png(more, folder / "more.png"));
  ASSERT_EQ(qvconfig({"--apply", "more.png", "OTHER.EXE"}).status, 0);
  const auto other = read("OTHER.EXE");

  const auto both = qvconfig({"--apply", "drawn.png", "QV.EXE", "SAME.EXE"});
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_TRUE(read("QV.EXE") == read("SAME.EXE"));
  EXPECT_FALSE(read("QV.EXE") == original);

  write("QV.EXE", original);
  const auto differing = qvconfig({"--apply", "drawn.png", "QV.EXE", "OTHER.EXE"});
  EXPECT_EQ(differing.status, 1);
  EXPECT_TRUE(test::contains(differing.err, "differ where the sheet changes them"))
      << differing.err;
  EXPECT_TRUE(read("QV.EXE") == original);
  EXPECT_TRUE(read("OTHER.EXE") == other);
}

}  // namespace
}  // namespace qv
