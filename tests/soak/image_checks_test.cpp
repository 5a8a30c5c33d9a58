// The checks the soak and the fuzz targets make after every key must see what they are for.
#include "support/image_checks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "editors/editor_list.h"
#include "image/area_table.h"
#include "support/image_fixture.h"

namespace qv {
namespace {

class ImageChecks : public ::testing::Test {
 protected:
  ImageChecks() { guard.remember(config); }
  Configuration config = test::load_image();
  ConfigImage& image = config.image;
  test::OwnedFieldGuard guard{editor_list()};
};

TEST_F(ImageChecks, AChangeToAnEditorsFieldPassesOnlyWithConfigModified) {
  image.set_byte(0x3D, 1);  // the first flag
  EXPECT_EQ(guard.unowned_change(config), "the image changed but config_modified is clear");
  config.config_modified = true;
  EXPECT_EQ(guard.unowned_change(config), "");
}

// An editor that takes a refused change back may clear config_modified again, but only over the
// image it was clear over.
TEST_F(ImageChecks, ATakenBackChangeMayClearConfigModifiedOnlyOverTheCleanImage) {
  const std::uint8_t loaded = image.byte(0x3D);
  image.set_byte(0x3D, static_cast<std::uint8_t>(loaded ^ 1));
  config.config_modified = true;
  guard.remember(config);
  image.set_byte(0x3D, loaded);
  config.config_modified = false;
  EXPECT_EQ(guard.unowned_change(config), "");
  image.set_byte(0x3D, static_cast<std::uint8_t>(loaded ^ 2));
  EXPECT_EQ(guard.unowned_change(config), "the image changed but config_modified is clear");
}

TEST_F(ImageChecks, ChangesNoEditorOwnsAreCaught) {
  config.config_modified = true;
  struct Case {
    const char* what;
    void (*change)(ConfigImage&);
  };
  const Case cases[] = {
      {"a byte of the fixed part beside the flags", [](ConfigImage& i) { i.set_byte(0x3C, 9); }},
      {"the version", [](ConfigImage& i) { i.set_byte(edat::version_minor, 4); }},
      {"a byte in front of EDAT", [](ConfigImage& i) { i.tail_image[5] ^= 1; }},
      {"the header's checksum", [](ConfigImage& i) { i.header_image[18] ^= 1; }},
      {"area 8, which no editor reads",
       [](ConfigImage& i) { area_bytes(i, edat::Area::unused_8)[0] ^= 1; }},
      {"the mark behind area 3",
       [](ConfigImage& i) {
         i.tail_image[i.target_to_index(area_start(i, edat::Area::esc_command_keys)) - 1] ^= 1;
       }},
  };
  for (const Case& c : cases) {
    Configuration changed = config;
    c.change(changed.image);
    EXPECT_NE(guard.unowned_change(changed), "") << c.what;
  }
}

// The comparison skips equal stretches a block at a time: a change on either side of a block's
// edge is still seen. With config_modified clear, any change at all must be told.
TEST_F(ImageChecks, AChangedByteIsSeenWhereverItLies) {
  const std::size_t edat = image.edat_index;
  std::vector<std::size_t> tail_places = {0, edat - 1, edat, edat + edat::region - 1};
  for (std::size_t edge = 256; edge < edat + edat::region; edge *= 2) {
    for (const std::size_t k : {edge - 1, edge, edge + 1}) tail_places.push_back(k);
  }
  for (const std::size_t k : tail_places) {
    Configuration changed = config;
    changed.image.tail_image.at(k) ^= 0x40;
    EXPECT_NE(guard.unowned_change(changed), "") << "tail byte " << k;
  }
  for (std::size_t k = 0; k < image.header_image.size(); ++k) {
    Configuration changed = config;
    changed.image.header_image.at(k) ^= 0x40;
    EXPECT_NE(guard.unowned_change(changed), "") << "header byte " << k;
  }
}

TEST_F(ImageChecks, GrowingAnOwnedAreaMovesTheOthersWithoutChangingThem) {
  ASSERT_TRUE(insert_bytes(config, 40, area_start(image, edat::Area::autoexec)));
  EXPECT_EQ(guard.unowned_change(config), "");
  EXPECT_EQ(test::area_table_fault(image), "");
  ASSERT_TRUE(insert_bytes(config, 40, area_start(image, edat::Area::unused_15)));
  EXPECT_NE(guard.unowned_change(config), "");
}

TEST_F(ImageChecks, ARegionBehindTheWriteLengthIsCaught) {
  image.write_length = static_cast<std::uint16_t>(image.edat_field(edat::region) + 100);
  EXPECT_NE(test::area_table_fault(image), "");
  Configuration broken = test::load_image();
  broken.image.set_word(edat::area_length, 7);
  EXPECT_EQ(test::area_table_fault(broken.image), "the area table does not chain");
}

}  // namespace
}  // namespace qv
