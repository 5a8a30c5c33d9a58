#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "editors/fonts/font_fixture.h"
#include "platform/device/key_codes.h"
#include "shell/program.h"

namespace qv {
namespace {

using namespace test::fonts;
using test::Scenario;

Bytes random_bytes(std::mt19937& random, std::size_t length) {
  Bytes bytes(length);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

// Every display and editor of the font menu, from the main menu, back to the main menu.
void every_font_entry(Scenario& s, unsigned seed, std::uint8_t code) {
  s.key(key::f(4)).key(key::f(0)).keys("x").key(key::f(3));
  for (int number = 1; number <= 16; number += 5) {
    s.key(key::f(5)).keys(std::to_string(number) + "\r").keys("x");
  }
  s.key(key::f(1)).key(key::esc).keys("41").keys("n").keys("x").key(key::ret).keys("y");
  s.key(key::f(6)).keys(std::to_string(1 + seed) + "\r").key(key::esc);
  const char hex[] = "0123456789ABCDEF";
  s.keys(std::string{hex[code / 16], hex[code % 16]}).keys("n").keys("x").key(key::ret).keys("y");
  s.key(key::f(8)).keys("A").keys("n").keys("x").key(key::ret).keys("y");
  s.key(key::f(10)).key(key::ret);
  s.key(key::f(11)).key(key::f(1)).keys(std::to_string(1 + seed) + "\r").keys("\r").key(key::ret);
  s.key(key::ret);
}

// Font areas full of arbitrary bytes, as a restored file may leave them: every display and
// editor of the font menu runs over them to its end, the walks staying inside each area (the
// sanitizer build catches any read beyond), and leaving with no save loses nothing on disk.
TEST(HostileFontAreas, EveryEntryRunsOverArbitraryAreas) {
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    std::mt19937 random(seed);
    Scenario s;
    set_area(s, edat::Area::font_replacements, random_bytes(random, 1 + random() % 120));
    set_area(s, edat::Area::large_fonts, random_bytes(random, random() % 90));
    Bytes buffers = random_bytes(random, random() % 100);
    if (seed % 2 == 0 && !buffers.empty()) buffers[0] = static_cast<std::uint8_t>(1 + seed);
    set_area(s, edat::Area::auxiliary_fonts, buffers);
    const Bytes planted = s.read_file("QV.EXE");
    const auto code = static_cast<std::uint8_t>(random());
    s.start();
    every_font_entry(s, seed, code);
    s.key(key::ret).keys("y");
    EXPECT_EQ(s.run(), exit_status::normal) << "seed " << seed;
    EXPECT_EQ(s.read_file("QV.EXE"), planted) << "seed " << seed;
  }
}

// Made-up save files restored into each font area (random bytes, lists without their closing
// byte, buffer files of odd lengths) and an ALTCHAR file that ends inside a record: every entry
// then runs over what the restores left, and nothing reads beyond an area or the file.
TEST(HostileFontAreas, RestoredFilesAndOddAltcharFilesAreWalkedSafely) {
  for (const unsigned seed : {11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u}) {
    std::mt19937 random(seed);
    Scenario s;
    s.write_file("QVFONTR.SAV", random_bytes(random, random() % 200));
    s.write_file("QVLFONT.SAV", random_bytes(random, random() % 120));
    const std::size_t buffer_length = seed % 2 == 0 ? 10 * (random() % 30) : random() % 300;
    s.write_file("QVFONTA." + std::to_string(1 + seed % 16), random_bytes(random, buffer_length));
    Bytes altchar = random_bytes(random, 2 * (random() % 5));
    for (auto& b : altchar) b = static_cast<std::uint8_t>(b & 0x7F);
    altchar.push_back(0xFF);
    altchar.push_back(0xFF);
    const Bytes records = random_bytes(random, random() % 120);
    altchar.insert(altchar.end(), records.begin(), records.end());
    s.write_file("ALTCHAR.CHR", altchar);
    const auto code = static_cast<std::uint8_t>(random());
    s.start().key(key::f(4)).key(key::f(11));
    s.key(key::f(6)).keys("\r").key(key::f(10)).keys("\r");
    s.key(key::f(7)).keys(std::to_string(1 + seed % 16) + "\r").keys("\r").key(key::ret);
    s.key(key::f(2)).keys("\r").key(key::f(7)).keys(std::to_string(1 + seed % 16) + "\r\r");
    s.mark("imported").keys("x");
    s.key(key::ret).mark("main menu");
    every_font_entry(s, seed % 8, code);
    s.key(key::ret).keys("y");
    EXPECT_EQ(s.run(), exit_status::normal) << "seed " << seed;
    EXPECT_TRUE(contains(s.text_at("imported"), "Fonts Replaced,")) << "seed " << seed;
    EXPECT_TRUE(contains(s.text_at("main menu"), "Change Fonts")) << "seed " << seed;
    EXPECT_EQ(s.read_file("QV.EXE"), s.original()) << "seed " << seed;
  }
}

}  // namespace
}  // namespace qv
