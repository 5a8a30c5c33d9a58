/*
 * Checks the table of area starts and lengths in a generated demo executable. DemoImage resolves a
 * start, which is a 16-bit address, to an index in the file's tail, and the tests follow the chain
 * from area to area. The region must be filled without a gap: an area, one end byte, the next
 * area, and no end byte behind the last.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <utility>

#include "demo_exe/demo_image.h"
#include "support/delivered_areas.h"

namespace qv {
namespace {

using test::DemoImage;

DemoImage image_at(std::uint16_t self_addr, std::uint16_t edat_index) {
  demo::Options options;
  options.self_addr = self_addr;
  options.edat_index = edat_index;
  return DemoImage(options);
}

TEST(DemoExeAreaTable, StartsChainFromTheRegionInTargetAddrs) {
  // The starts are TargetAddrs: they follow self_addr, not the place in the tail; the last
  // case wraps round the 16-bit data segment.
  for (auto [self_addr, edat_index] : {std::pair<std::uint16_t, std::uint16_t>{0x7B20, 9280},
                                       {0x0000, 9280},
                                       {0x1000, 0},
                                       {0xF000, 5000}}) {
    SCOPED_TRACE(self_addr);
    const DemoImage image = image_at(self_addr, edat_index);
    EXPECT_EQ(image.area_start(0), static_cast<std::uint16_t>(self_addr + edat::region));
    // index_of() subtracts self_addr minus edat_index in 16 bits. With self_addr 0 and edat_index
    // 9280 the difference wraps to 56256, and subtracting that is the same as adding 9280.
    EXPECT_EQ(image.index_of(image.area_start(0)), edat_index + std::size_t{edat::region});
    for (std::size_t i = 1; i < edat::areas; ++i) {
      // The 1 steps over the end byte that stands between two areas; the cast lets the sum wrap as
      // a 16-bit address does.
      EXPECT_EQ(image.area_start(i),
                static_cast<std::uint16_t>(image.area_start(i - 1) + image.area_length(i - 1) + 1))
          << "area " << i;
    }
  }
}

TEST(DemoExeAreaTable, LengthsAreTheDeliveredOnesAndFillTheRegion) {
  const DemoImage image;
  EXPECT_EQ(image.word(edat::area_count), 16);
  EXPECT_EQ(image.word(edat::region_length), 3909);
  EXPECT_EQ(image.word(edat::area_unused), 0);
  std::size_t sum = 0;
  for (std::size_t i = 0; i < edat::areas; ++i) {
    EXPECT_EQ(image.area_length(i), test::delivered_area_length[i]) << "area " << i;
    sum += image.area_length(i);
  }
  // Sixteen areas have fifteen end bytes between them, so the lengths alone add up to 3909 - 15 =
  // 3894.
  EXPECT_EQ(sum + 15, image.word(edat::region_length));
  // Area 15 ends exactly at the end of the region.
  const std::size_t region_end = image.edat_index() + edat::region + test::delivered_region_length;
  EXPECT_EQ(image.index_of(image.area_start(15)) + image.area_length(15), region_end);
}

TEST(DemoExeAreaTable, AnEndByteFollowsEachOfTheFirstFifteenAreas) {
  const DemoImage image;
  // The bound stops before the last area, which has no end byte behind it.
  for (std::size_t i = 0; i + 1 < edat::areas; ++i) {
    const std::size_t behind = image.index_of(image.area_start(i)) + image.area_length(i);
    EXPECT_EQ(image.tail_byte(behind), 0xFF) << "area " << i;
  }
}

TEST(DemoExeAreaTable, EmptyFormsOfTheOneByteAreas) {
  const DemoImage image;
  using edat::Area;
  for (auto [area, mark] : {std::pair{Area::large_fonts, 0x00},
                            {Area::auxiliary_fonts, 0xFF},
                            {Area::printer_maps, 0xFF},
                            {Area::user_keys, 0xFF}}) {
    // An area that does not resolve comes back as an empty span, so the size has to hold before
    // byte 0 is read.
    ASSERT_EQ(image.area(area).size(), 1u) << static_cast<int>(area);
    EXPECT_EQ(image.area(area)[0], mark) << static_cast<int>(area);
  }
}

}  // namespace
}  // namespace qv
