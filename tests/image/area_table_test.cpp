/*
 * Exercises the edits that insert, remove and replace bytes in the areas of a configuration image,
 * and the checks that decide whether an edit fits. An area's length leaves out the closing 0xFF
 * behind it: font_replacements is 142 long, and the next area starts 143 further on. An accepted
 * change of length moves the areas behind it and sets config_modified; growth can also raise the
 * header's page count and write_length together. A refused edit returns false and leaves image and
 * flag as they were.
 */
#include "image/area_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/delivered_areas.h"
#include "support/image_fixture.h"

namespace qv {
namespace {

using edat::Area;

class AreaTableTest : public ::testing::Test {
 protected:
  Configuration config = test::load_image();
  ConfigImage& image = config.image;
  // Taken before the test body edits anything, and still the area's start as long as edits fall in
  // this area or behind it. Members are initialized in declaration order, so config and image must
  // stay above it.
  TargetAddr s5 = area_start(image, Area::font_replacements);

  std::vector<std::uint16_t> starts() const {
    std::vector<std::uint16_t> v;
    for (std::size_t i = 0; i < edat::areas; ++i) v.push_back(value_of(area_start(image, i)));
    return v;
  }
  std::uint8_t at(TargetAddr a) const { return image.tail_image[image.target_to_index(a)]; }
};

TEST_F(AreaTableTest, DeliveredTableIsSound) {
  EXPECT_TRUE(area_table_is_sound(image, tail_length));
  EXPECT_EQ(region_length(image), test::delivered_region_length);
  EXPECT_EQ(area_length(image, Area::font_replacements), 142);
  EXPECT_EQ(value_of(area_start(image, Area::large_fonts)), value_of(s5) + 143);
}

TEST_F(AreaTableTest, InsertAtEndOfAreaBelongsToIt) {
  const auto before = starts();
  // s5 + 142 is where the closing byte stands. The new bytes go in front of it and count to area
  // 5, so the 0xFF moves to s5 + 152 and the starts up to area 5 stay.
  ASSERT_TRUE(insert_bytes(config, 10, s5 + 142));
  EXPECT_EQ(area_length(image, Area::font_replacements), 152);
  const auto after = starts();
  for (std::size_t i = 0; i < edat::areas; ++i) {
    EXPECT_EQ(after[i], before[i] + (i > 5 ? 10 : 0)) << "area " << i;
  }
  EXPECT_EQ(at(s5 + 152), 0xFF);
  EXPECT_EQ(region_length(image), test::delivered_region_length + 10);
  EXPECT_TRUE(config.config_modified);
}

TEST_F(AreaTableTest, InsertAtAreaStartKeepsTheStart) {
  const std::uint8_t first = at(s5);
  ASSERT_TRUE(insert_bytes(config, 10, s5));
  // Were the new bytes counted to the area in front, this start would move by 10 and the length
  // would stay 142.
  EXPECT_EQ(value_of(area_start(image, Area::font_replacements)), value_of(s5));
  EXPECT_EQ(area_length(image, Area::font_replacements), 152);
  EXPECT_EQ(at(s5 + 10), first);
}

TEST_F(AreaTableTest, RemoveWholeAreaLeavesItEmpty) {
  ASSERT_TRUE(remove_bytes(config, 142, s5));
  EXPECT_EQ(area_length(image, Area::font_replacements), 0);
  // The closing byte outlives the contents: a length of 0 plus 1 puts the next area one byte on,
  // and s5 itself now holds the 0xFF.
  EXPECT_EQ(value_of(area_start(image, Area::large_fonts)), value_of(s5) + 1);
  EXPECT_EQ(at(s5), 0xFF);
  EXPECT_TRUE(area_table_is_sound(image, tail_capacity));
}

TEST_F(AreaTableTest, ReplaceWithEqualLengthMovesNothingButMarksChange) {
  const auto before = starts();
  const std::vector<std::uint8_t> bytes(142, 0x55);
  ASSERT_TRUE(replace_bytes(config, 142, s5, 142, bytes));
  EXPECT_EQ(starts(), before);
  EXPECT_EQ(at(s5 + 141), 0x55);
  EXPECT_TRUE(config.config_modified);
}

TEST_F(AreaTableTest, ReplaceGrowsAndShrinksAtTheSpanStart) {
  const std::vector<std::uint8_t> longer(150, 0x11);
  ASSERT_TRUE(replace_bytes(config, 142, s5, 150, longer));
  EXPECT_EQ(area_length(image, Area::font_replacements), 150);
  EXPECT_EQ(at(s5 + 150), 0xFF);
  const std::vector<std::uint8_t> shorter(3, 0x22);
  // The span must be the 150 bytes the first call left, not the delivered 142; the closing byte
  // follows the shorter contents to s5 + 3.
  ASSERT_TRUE(replace_bytes(config, 150, s5, 3, shorter));
  EXPECT_EQ(area_length(image, Area::font_replacements), 3);
  EXPECT_EQ(at(s5 + 2), 0x22);
  EXPECT_EQ(at(s5 + 3), 0xFF);
}

struct Growth {
  std::uint16_t last_page_bytes;
  std::uint16_t count;
  std::uint16_t new_last_page_bytes;
  int added_pages;
};

TEST_F(AreaTableTest, HeaderGrowsByPagesTheInsertionNeeds) {
  // 100 + 500 = 600 is one page of 512 and 88 over; 100 + 1200 = 1300 is two pages and 276 over.
  // 412 + 100 fills the page exactly, which is written as 0 with no page added. A 0 therefore
  // means a full last page, and 10 more bytes open a new one.
  const Growth cases[] = {{100, 500, 88, 1}, {0, 10, 10, 1}, {412, 100, 0, 0}, {100, 1200, 276, 2}};
  for (const Growth& g : cases) {
    Configuration c = test::load_image();
    c.image.set_header_word(2, g.last_page_bytes);
    const std::uint16_t pages = c.image.header_word(4);
    const std::uint16_t write_length = c.image.write_length;
    ASSERT_TRUE(insert_bytes(c, g.count, area_start(c.image, Area::autoexec)));
    EXPECT_EQ(c.image.header_word(2), g.new_last_page_bytes) << g.last_page_bytes << "+" << g.count;
    EXPECT_EQ(c.image.header_word(4), pages + g.added_pages) << g.last_page_bytes << "+" << g.count;
    EXPECT_EQ(c.image.write_length, write_length + 512 * g.added_pages);
  }
}

TEST_F(AreaTableTest, RemovalNeverShrinksTheFile) {
  const auto header = image.header_image;
  const std::uint16_t write_length = image.write_length;
  ASSERT_TRUE(remove_bytes(config, 100, area_start(image, Area::commands)));
  EXPECT_EQ(image.header_image, header);
  EXPECT_EQ(image.write_length, write_length);
}

TEST_F(AreaTableTest, RefusedChangesLeaveEveryByte) {
  const ConfigImage before = image;
  const TargetAddr region = area_start(image, Area::commands);
  const TargetAddr region_end = region + region_length(image);
  // Growth past the tail's room, a span that leaves its area, positions outside the region.
  EXPECT_FALSE(insert_bytes(config, 20000, s5));
  // One byte more than the area holds, so the span would take the closing 0xFF with it.
  EXPECT_FALSE(remove_bytes(config, 143, s5));
  EXPECT_FALSE(insert_bytes(config, 1, target_addr(value_of(region) - 1)));
  EXPECT_FALSE(insert_bytes(config, 1, region_end + 1));
  EXPECT_FALSE(remove_bytes(config, 1, target_addr(value_of(region) - 1)));
  const std::vector<std::uint8_t> big(9000, 0);
  EXPECT_FALSE(replace_bytes(config, 0, s5, 9000, big));
  EXPECT_EQ(image.tail_image, before.tail_image);
  EXPECT_EQ(image.header_image, before.header_image);
  EXPECT_EQ(image.write_length, before.write_length);
  EXPECT_FALSE(config.config_modified);
}

TEST_F(AreaTableTest, RefusedReplacementsChangeNothing) {
  const ConfigImage before = image;
  const TargetAddr region_end = area_start(image, Area::commands) + region_length(image);
  const std::vector<std::uint8_t> bytes(9001, 0x33);
  // Growth past the tail's room, a span past the region's end, a span across two areas.
  EXPECT_FALSE(replace_bytes(config, 9000, region_end, 9000, bytes));
  // Fewer bytes go in than come out, so lack of room cannot explain this refusal or the next; the
  // span does.
  EXPECT_FALSE(replace_bytes(config, 9001, area_start(image, Area::unused_15), 9000, bytes));
  EXPECT_FALSE(replace_bytes(config, 143, s5, 10, bytes));
  EXPECT_FALSE(replace_bytes(config, 2, area_start(image, Area::unused_15), 9000, bytes));
  EXPECT_EQ(image.tail_image, before.tail_image);
  EXPECT_EQ(image.header_image, before.header_image);
  EXPECT_FALSE(config.config_modified);
}

TEST(AreaTableAddresses, GrowthPastTheLastTargetAddrIsRefused) {
  demo::Options high;
  high.self_addr = 0xD725;  // the region then ends at TargetAddr 0xFF40
  Configuration config = test::load_image(high);
  ASSERT_TRUE(area_table_is_sound(config.image, tail_length));
  const ConfigImage before = config.image;
  // 0xFF40 + 0xC0 is 0x10000, which 16 bits cannot hold; with 0xBF the region ends at 0xFFFF. The
  // refused call comes first, so the accepted one starts from the unchanged image.
  EXPECT_FALSE(insert_bytes(config, 0xC0, area_start(config.image, Area::autoexec)));
  EXPECT_TRUE(insert_bytes(config, 0xBF, area_start(config.image, Area::autoexec)));
  EXPECT_NE(config.image.tail_image, before.tail_image);
}

TEST_F(AreaTableTest, TheRoomEndsWhereTheWriteLengthWould) {
  // With the delivered file the write length, not the tail, sets the limit: 13 more pages.
  const TargetAddr at = area_start(image, Area::autoexec);
  // The loaded write length of 20412 leaves 412 bytes on the last page, and 412 + 13 * 512 = 7068.
  // One byte more needs a fourteenth page, and 20412 + 14 * 512 = 27580 is past the capacity of
  // 27072.
  EXPECT_FALSE(can_insert(image, 7069, at));
  ASSERT_TRUE(insert_bytes(config, 7068, at));
  EXPECT_EQ(image.write_length, tail_capacity - 4);
  EXPECT_FALSE(insert_bytes(config, 1, at));
}

TEST(AreaTableRoom, GrowthUpToTheTailsRoomIsAccepted) {
  // The region ends at the tail's end, and the file's size lets the write length follow the
  // growth to the tail's capacity: here the tail's room, not the write length, sets the limit.
  demo::Options options;
  options.edat_index = tail_length - edat::region - test::delivered_region_length;
  // 96 bytes on the last page leave 416 free, four more than in the delivered file, so 13 more
  // pages take the write length from 20416 to exactly 27072.
  options.file_size = 181 * 512 + 96;
  Configuration config = test::load_image(options);
  ConfigImage& image = config.image;
  const TargetAddr s5 = area_start(image, Area::font_replacements);
  const std::size_t end = image.edat_field(edat::region) + region_length(image);
  ASSERT_EQ(end, tail_length);
  const auto room = static_cast<std::uint16_t>(tail_capacity - end);
  ASSERT_TRUE(can_insert(image, room, s5));
  EXPECT_TRUE(insert_bytes(config, room, s5));
  EXPECT_EQ(image.edat_field(edat::region) + region_length(image), tail_capacity);
  EXPECT_EQ(image.write_length, tail_capacity);
  EXPECT_FALSE(can_insert(image, 1, s5));
  EXPECT_FALSE(insert_bytes(config, 1, s5));
  EXPECT_TRUE(area_table_is_sound(image, tail_capacity));
}

TEST(WriteLength, TheTailAndTheRestOfItsLastPage) {
  struct Case {
    std::uint32_t file_size;
    std::uint16_t write_length;
  };
  // The unused rest of the last page is added to 20000: 100 bytes used leave 412, 1 leaves 511,
  // and a full page adds 0, not 512.
  const Case cases[] = {
      {181 * 512, 20000},
      {181 * 512 + 1, 20511},
      {181 * 512 + 100, 20412},
      {181 * 512 + 511, 20001},
      {20000, 20000 + 512 - 20000 % 512},
  };
  for (const Case& c : cases)
    EXPECT_EQ(write_length_for(c.file_size), c.write_length) << c.file_size;
  // The fixture's image has the write length a load gives.
  EXPECT_EQ(test::load_image().image.write_length, 20412);
}

TEST_F(AreaTableTest, BrokenTablesAreNotSound) {
  struct Case {
    const char* what;
    std::uint16_t offset;
    std::uint16_t value;
  };
  const Case cases[] = {
      {"area count", edat::area_count, 17},
      {"a start off the chain", edat::area_start + 2 * 3, 0x1234},
      {"a length that overruns", edat::area_length + 2 * 15, 30000},
      {"region length", edat::region_length, 100},
  };
  for (const Case& c : cases) {
    // Loaded afresh so that the one changed word is what the check must catch. Table entries are
    // two bytes wide, hence 2 * 3 for the start of area 3.
    Configuration broken = test::load_image();
    broken.image.set_word(c.offset, c.value);
    EXPECT_FALSE(area_table_is_sound(broken.image, tail_length)) << c.what;
  }
}

}  // namespace
}  // namespace qv
