#include "platform/terminal/sixel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace qv {
namespace {

constexpr Rgb black{0, 0, 0};
constexpr Rgb white{255, 255, 255};
constexpr Rgb red{255, 0, 0};
// 20 %, 60 % and 80 %: values that survive the trip through percent exactly.
constexpr Rgb muted{51, 153, 204};

// A picture drawn from text, one character per pixel: the digit is the register.
SixelImage picture(std::vector<std::string> rows, std::vector<Rgb> palette) {
  SixelImage image;
  image.height = static_cast<int>(rows.size());
  image.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  for (const std::string& row : rows) {
    for (const char c : row) image.pixels.push_back(static_cast<std::uint8_t>(c - '0'));
  }
  image.palette = std::move(palette);
  return image;
}

struct RoundTrip {
  const char* name;
  SixelImage image;
};

class SixelRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(SixelRoundTrip, DecodesToThePictureItCameFrom) {
  const SixelImage& image = GetParam().image;
  const std::string text = encode_sixel(image);
  const auto decoded = decode_sixel(text);
  ASSERT_TRUE(decoded.has_value()) << text;
  EXPECT_EQ(*decoded, image) << text;
  // A repeat is used for every run of four or more equal columns.
  for (std::size_t i = 0; i + 3 < text.size(); ++i) {
    const char c = text[i];
    if (c >= '?' && c <= '~' && text[i + 1] == c && text[i + 2] == c && text[i + 3] == c) {
      ADD_FAILURE() << "a run of four '" << c << "' in " << text;
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, SixelRoundTrip,
    testing::Values(
        RoundTrip{"OnePixel", picture({"1"}, {black, white})},
        RoundTrip{"HollowSquare8x9",
                  picture({"11111111", "10000001", "10000001", "10000001", "10000001", "10000001",
                           "10000001", "10000001", "11111111"},
                          {black, white})},
        RoundTrip{"ThreeColoursOddSize",
                  picture({"0000000000000", "0122222222210", "0120000000210", "0000000000000",
                           "2222222222222", "1111111111111", "0000000000000"},
                          {black, red, muted})},
        RoundTrip{"ExactlyOneBand",
                  picture({"1010", "0101", "1010", "0101", "1010", "0101"}, {black, white})},
        RoundTrip{"UnusedRegisterAndAllBackground",
                  picture({"00000", "00000", "00000", "00000", "00000", "00000", "00000"},
                          {black, white, red})},
        RoundTrip{"LongRunsRepeat", picture({std::string(40, '1'), std::string(40, '1'),
                                             std::string(20, '0') + std::string(20, '1')},
                                            {black, white})}),
    [](const testing::TestParamInfo<RoundTrip>& tested) { return std::string(tested.param.name); });

TEST(Sixel, ReadsTheReferenceHollowSquare) {
  const std::string text =
      "\x1bP0;1;0q\"1;1;8;9#0;2;0;0;0#1;2;100;100;100#0!8~$#1~!6@~-#0!8F$#1F!6CF\x1b\\";
  const auto decoded = decode_sixel(text);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, picture({"11111111", "10000001", "10000001", "10000001", "10000001",
                               "10000001", "10000001", "10000001", "11111111"},
                              {black, white}));
}

TEST(Sixel, RefusesWhatIsNoSixelString) {
  EXPECT_FALSE(decode_sixel("").has_value());
  EXPECT_FALSE(decode_sixel("hello").has_value());
  EXPECT_FALSE(decode_sixel("\x1bPq~~").has_value());            // no ST
  EXPECT_FALSE(decode_sixel("\x1bP0;1;0p~\x1b\\").has_value());  // not 'q'
  // Huge sizes and repeats stay within the bound.
  const auto big = decode_sixel("\x1bPq\"1;1;99999;99999#1!99999~\x1b\\");
  ASSERT_TRUE(big.has_value());
  EXPECT_EQ(big->width, 4096);
}

TEST(Sixel, ArbitraryBytesNeverBreakTheDecoder) {
  // A cheap fuzz: random bodies made of the bytes that mean something inside a sixel string.
  const std::string alphabet = "0123456789;#!$-\"?@AZ~q\x1b";
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245U + 12345U;
    return seed >> 8;
  };
  for (int round = 0; round < 2000; ++round) {
    std::string text = "\x1bPq";
    const std::size_t length = next() % 64;
    for (std::size_t i = 0; i < length; ++i) text += alphabet[next() % alphabet.size()];
    text += "\x1b\\";
    const auto decoded = decode_sixel(text);
    if (!decoded) continue;
    ASSERT_LE(decoded->width, 4096);
    ASSERT_LE(decoded->height, 4096);
    ASSERT_EQ(decoded->pixels.size(),
              static_cast<std::size_t>(decoded->width) * static_cast<std::size_t>(decoded->height));
  }
}

TEST(Sixel, CellImageScalesByWholeFactorsAndCentres) {
  CellPlanes planes{};
  for (auto& plane : planes) plane[0] = 0x80;  // the top-left pixel, in every plane: white
  planes[2][8] = 0x01;                         // the bottom-right pixel, red only

  const SixelImage exact = cell_image(planes, 16, 18);
  ASSERT_EQ(exact.width, 16);
  ASSERT_EQ(exact.height, 18);
  ASSERT_EQ(exact.palette.size(), 3U);
  EXPECT_EQ(exact.palette[0], black);
  EXPECT_EQ(exact.palette[exact.at(0, 0)], white);
  EXPECT_EQ(exact.at(1, 1), exact.at(0, 0));
  EXPECT_EQ(exact.at(2, 0), 0);
  EXPECT_EQ(exact.palette[exact.at(15, 17)], red);
  EXPECT_EQ(exact.at(13, 15), 0);

  // 10 x 20: one column per pixel, two rows per pixel, one spare column and row on each side.
  const SixelImage wide = cell_image(planes, 10, 20);
  EXPECT_EQ(wide.at(0, 0), 0);
  EXPECT_EQ(wide.palette[wide.at(1, 1)], white);
  EXPECT_EQ(wide.palette[wide.at(1, 2)], white);
  EXPECT_EQ(wide.at(1, 3), 0);
  EXPECT_EQ(wide.palette[wide.at(8, 18)], red);

  // A cell smaller than the glyph keeps every pixel: the picture is the glyph's own size, from
  // the cell's corner, and reaches over into the cells beside and below.
  const SixelImage small = cell_image(planes, 4, 5);
  EXPECT_EQ(small.width, 8);
  EXPECT_EQ(small.height, 9);
  EXPECT_EQ(small.palette[small.at(0, 0)], white);
  EXPECT_EQ(small.palette[small.at(7, 8)], red);
  EXPECT_EQ(std::make_pair(picture_columns(4), picture_rows(5)), std::make_pair(2, 2));
  // xterm's 6 x 13: one host pixel a glyph pixel, eight columns over two cells, rows centred.
  const SixelImage narrow = cell_image(planes, 6, 13);
  EXPECT_EQ(std::make_pair(narrow.width, narrow.height), std::make_pair(8, 13));
  EXPECT_EQ(narrow.palette[narrow.at(0, 2)], white);
  EXPECT_EQ(narrow.palette[narrow.at(7, 10)], red);
  EXPECT_EQ(std::make_pair(picture_columns(6), picture_rows(13)), std::make_pair(2, 1));
  EXPECT_EQ(std::make_pair(picture_columns(8), picture_rows(9)), std::make_pair(1, 1));

  const auto decoded = decode_sixel(encode_sixel(exact));
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, exact);
}

}  // namespace
}  // namespace qv
