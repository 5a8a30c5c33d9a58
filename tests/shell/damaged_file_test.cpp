// Executables damaged at random, taken through every editor: the program must refuse them or
// work on them, never crash, and never write a file whose area table does not chain.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "image/area_table.h"
#include "image/edat_map.h"
#include "shell/program.h"
#include "support/image_fixture.h"
#include "support/scenario.h"

namespace qv {
namespace {

using test::Scenario;

// Keys that visit each editor, change something in it and save.
void tour(Scenario& s) {
  s.start();
  s.key(key::f(0)).key(key::f(0));  // flag pages: one flag on each, then back
  for (int page = 0; page < 5; ++page) s.key(key::f(1)).key(key::ret);
  s.key(key::ret);
  s.key(key::f(1)).key(key::f(3)).keys("10").key(key::ret);                // a colour pair
  s.key(key::f(2)).key(key::f(0)).key(key::f(0)).keys("5").key(key::ret);  // a layout line
  s.key(key::ret).key(key::ret);
  s.key(key::f(6)).key(key::f(1)).keys("d").key(key::ret).key(key::ret);   // a drive
  s.key(key::f(9)).key(key::f(0)).key(key::ret).key(key::ret);             // a macro read in
  s.key(key::f(5)).key(key::f(0)).keys("Ax").key(key::f(1)).keys("0\rx");  // command listings
  s.key(key::f(2)).keys("AB\r5\r").key(key::ret);                          // a command added
  s.key(key::f(10)).key(key::f(0)).keys("x").key(key::f(1)).keys("1\rx");  // status commands
  s.key(key::f(2)).keys("9\rynn").key(key::ret);                           // one created
  s.key(key::f(12)).key(key::ret);
}

TEST(DamagedExecutables, TheTourChangesAndSavesAGoodFile) {
  Scenario s;
  s.write_file("AUTOEXEC.MAC", std::vector<std::uint8_t>(300, 'm'));
  tour(s);
  EXPECT_EQ(s.run(), exit_status::normal);
  const auto saved = s.read_file("QV.EXE");
  // 300 macro bytes, a command of 5 and a status command of 132, padded to a whole page.
  EXPECT_EQ(saved.size(), (s.original().size() + 300 + 5 + 132 + 511) / 512 * 512);
  EXPECT_NE(std::vector<std::uint8_t>(saved.begin(),
                                      saved.begin() + static_cast<long>(s.original().size())),
            s.original());
}

TEST(DamagedExecutables, AreRefusedOrEditedSafely) {
  const demo::Options options;
  const std::vector<std::uint8_t> good = demo::make_demo_exe(options);
  const std::size_t edat = test::edat_file_index(options, 0);
  std::mt19937 random(20261222);
  int loaded = 0;
  int saved_files = 0;
  for (int round = 0; round < 150; ++round) {
    std::vector<std::uint8_t> bytes = good;
    // Damage the bytes the editors read, a few at a time; every third round the area table alone.
    const std::size_t from =
        round % 3 == 0 ? edat + edat::area_start : edat + edat::signature_length;
    std::uniform_int_distribution<std::size_t> where(from, edat + edat::region + 200);
    std::uniform_int_distribution<int> value(0, 255);
    const int hits = 1 + round % 6;
    for (int h = 0; h < hits; ++h) bytes[where(random)] = static_cast<std::uint8_t>(value(random));
    Scenario s(options);
    s.write_file("QV.EXE", bytes);
    s.write_file("AUTOEXEC.MAC", std::vector<std::uint8_t>(300, 'm'));
    tour(s);
    const int status = s.run();
    ASSERT_TRUE(status == exit_status::normal || status == exit_status::not_loaded ||
                status == exit_status::changes_lost)
        << "round " << round << " status " << status;
    if (status != exit_status::not_loaded) ++loaded;
    // Whatever was written back still chains.
    const auto saved = s.read_file("QV.EXE");
    if (saved != bytes) {
      ++saved_files;
      Configuration config;
      ConfigImage& image = config.image;
      image.tail_offset = static_cast<std::uint32_t>(good.size()) - tail_length;
      std::copy_n(saved.begin() + image.tail_offset, tail_length, image.tail_image.begin());
      image.edat_index = options.edat_index;
      image.target_delta =
          static_cast<std::uint16_t>(image.word(edat::self_addr) - image.edat_index);
      EXPECT_TRUE(area_table_is_sound(image, tail_capacity)) << "round " << round;
    }
  }
  // Most damage lies outside the table, so most files still load and are edited.
  EXPECT_GT(loaded, 20);
  EXPECT_GT(saved_files, 20);
}

}  // namespace
}  // namespace qv
