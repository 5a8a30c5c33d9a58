// A file the program accepted and saved must load again: the next load reads the last 20000
// bytes of the saved file, which a save pads to a whole page and a growth makes longer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/key_codes.h"
#include "shell/image/area_table.h"
#include "shell/image/edat_map.h"
#include "shell/program.h"
#include "support/image_fixture.h"
#include "support/reload.h"
#include "support/scenario.h"

namespace qv {
namespace {

using test::Scenario;

TEST(SavedFileReloads, EdatInsideThePaddingIsRefusedAtLoad) {
  // 181 pages and 100 bytes: a save adds 412 bytes, so the next tail starts at index 412.
  for (const std::uint16_t index : {0, 300, 411}) {
    demo::Options options;
    options.edat_index = index;
    Scenario s(options);
    s.start().key(key::f(12)).key(key::ret);
    EXPECT_EQ(s.run(), exit_status::not_loaded) << index;
    EXPECT_NE(s.device().output_text().find("\aIncorrect Version of Quorvel\r\n"),
              std::string::npos);
    EXPECT_EQ(s.read_file("QV.EXE"), s.original()) << index;
  }
  demo::Options edge;
  edge.edat_index = 412;
  Scenario s(edge);
  s.start().key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_TRUE(test::loads_again(s.read_file("QV.EXE")));
}

TEST(SavedFileReloads, GrowthStopsBeforeTheTailWouldLeaveEdat) {
  // A whole number of pages, EDAT 1000 bytes into the tail: one more page keeps it in the next
  // tail, a second would not.
  demo::Options options;
  options.file_size = 181 * 512;
  options.edat_index = 1000;
  Configuration config = test::load_image(options);
  const TargetAddr at = area_start(config.image, edat::Area::autoexec);
  ASSERT_TRUE(insert_bytes(config, 512, at));
  EXPECT_TRUE(test::loads_again(test::saved_file(config, demo::make_demo_exe(options))));
  const ConfigImage before = config.image;
  EXPECT_FALSE(can_insert(config.image, 1, at));
  EXPECT_FALSE(insert_bytes(config, 1, at));
  EXPECT_EQ(config.image.tail_image, before.tail_image);
  EXPECT_EQ(config.image.write_length, before.write_length);
}

TEST(SavedFileReloads, GrowthNeverCarriesTheRegionPastWhatASaveWrites) {
  // The region ends at the tail's end; the header says the last page holds 1 byte although the
  // file's last page holds 100, so a growth of up to 511 bytes adds no page to the header.
  demo::Options options;
  options.edat_index =
      static_cast<std::uint16_t>(tail_length - edat::region - edat::delivered_region_length);
  Configuration config = test::load_image(options);
  config.image.set_header_word(2, 1);
  const TargetAddr at = area_start(config.image, edat::Area::autoexec);
  EXPECT_FALSE(can_insert(config.image, 413, at));
  ASSERT_TRUE(insert_bytes(config, 412, at));
  EXPECT_TRUE(test::loads_again(test::saved_file(config, demo::make_demo_exe(options))));
}

}  // namespace
}  // namespace qv
