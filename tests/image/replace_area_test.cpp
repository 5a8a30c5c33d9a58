/*
 * Gives whole areas new contents through replace_area and reads them back through bytes_of.
 * Contents that fit must come back as given, with the next area intact; contents that do not fit
 * must leave image and config_modified alone. Each case edits its own Configuration, so none sees
 * another's change.
 */
#include <gtest/gtest.h>

#include <vector>

#include "image/area_table.h"
#include "support/image_fixture.h"

namespace qv {
namespace {

using edat::Area;

std::vector<std::uint8_t> bytes_of(const Configuration& config, Area area) {
  const auto bytes = area_bytes(config.image, area);
  return {bytes.begin(), bytes.end()};
}

// Whole areas of any length, the ones behind moved and kept as they were.
TEST(ReplaceArea, GivesTheAreaTheContentsWhateverItsLength) {
  const Configuration delivered = test::load_image();
  const std::vector<std::uint8_t> behind = bytes_of(delivered, Area::large_fonts);
  for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{141},
                                   std::size_t{142}, std::size_t{143}, std::size_t{3000}}) {
    // Each length starts from the delivered 142 bytes: 0 empties the area, 141 and 143 move the
    // next one a byte either way, 142 moves nothing and 3000 adds 2858.
    Configuration config = delivered;
    const std::vector<std::uint8_t> contents(length, 0x5A);
    ASSERT_TRUE(replace_area(config, Area::font_replacements, contents)) << length;
    EXPECT_EQ(bytes_of(config, Area::font_replacements), contents) << length;
    EXPECT_EQ(bytes_of(config, Area::large_fonts), behind) << length;
    EXPECT_TRUE(area_table_is_sound(config.image, tail_capacity)) << length;
    EXPECT_TRUE(config.config_modified) << length;
  }
}

TEST(ReplaceArea, TheSameContentsChangeNothing) {
  Configuration config = test::load_image();
  const ConfigImage before = config.image;
  // The call returns true although the flag stays false, so success alone does not tell that
  // anything changed.
  ASSERT_TRUE(replace_area(config, Area::commands, bytes_of(config, Area::commands)));
  EXPECT_EQ(config.image.tail_image, before.tail_image);
  EXPECT_FALSE(config.config_modified);
}

// Past the room of the tail, and past what a length word counts: a length of 0x10000 must not
// be taken for 0.
TEST(ReplaceArea, ContentsThatDoNotFitChangeNothing) {
  // 9000 still fits a 16-bit length word, so the room has to refuse it; 0x10000 cut to 16 bits
  // would pass as emptying the area.
  for (const std::size_t length : {std::size_t{9000}, std::size_t{0x10000}}) {
    Configuration config = test::load_image();
    const ConfigImage before = config.image;
    const std::vector<std::uint8_t> contents(length, 0x33);
    EXPECT_FALSE(replace_area(config, Area::autoexec, contents)) << length;
    EXPECT_EQ(config.image.tail_image, before.tail_image) << length;
    EXPECT_EQ(config.image.header_image, before.header_image) << length;
    EXPECT_FALSE(config.config_modified) << length;
  }
}

}  // namespace
}  // namespace qv
