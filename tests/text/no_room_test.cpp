/*
 * Offers an autoexec area of 9000 bytes, checks that put_area answers with the refusal text and
 * leaves the tail bytes equal to a copy taken beforehand, then stores ten bytes through the same
 * configuration and reads them back.
 */
#include "text/no_room.h"

#include <gtest/gtest.h>

#include <vector>

#include "image/area_table.h"
#include "support/image_fixture.h"

namespace qv {
namespace {

TEST(NoRoom, ARefusedAreaIsRefusedInTheEditorsWordsAndChangesNothing) {
  EXPECT_EQ(no_room_refusal(), "a change that fits (Not Enough Room In QV.EXE For This Change)");
  Configuration config = test::load_image();
  const ConfigImage before = config.image;
  EXPECT_EQ(put_area(config, edat::Area::autoexec, std::vector<std::uint8_t>(9000, 1)),
            no_room_refusal());
  EXPECT_EQ(config.image.tail_image, before.tail_image);
  const std::vector<std::uint8_t> fits(10, 1);
  // An empty optional means the change was accepted.
  EXPECT_EQ(put_area(config, edat::Area::autoexec, fits), std::nullopt);
  const auto now = area_bytes(config.image, edat::Area::autoexec);
  EXPECT_EQ(std::vector<std::uint8_t>(now.begin(), now.end()), fits);
}

}  // namespace
}  // namespace qv
