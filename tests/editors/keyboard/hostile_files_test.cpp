#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "editors/keyboard/keyboard_fixture.h"

namespace qv {
namespace {

using test::Bytes;
using test::Scenario;

// Files of random bytes restored as key tables, user-key values and the user-key list, then
// every walk over them: the tables shown and searched, the list shown, each slot's value shown,
// changed and deleted. The sanitizer build proves no walk leaves its area; the save proves the
// region stays consistent.
TEST(HostileKeyFiles, RandomContentsAreWalkedSafely) {
  std::mt19937 random(20261225);
  for (int round = 0; round < 40; ++round) {
    Scenario s;
    const auto random_file = [&](std::size_t most) {
      Bytes bytes(random() % (most + 1));
      for (auto& b : bytes) {
        // Small values are slot indexes and short lengths; 0 and 0xFF end tables and values.
        const unsigned pick = random() % 4;
        b = static_cast<std::uint8_t>(pick == 0 ? random() % 4 : pick == 1 ? 0xFF : random());
      }
      return bytes;
    };
    const Bytes table = random_file(40);
    s.write_file("QVCKEY.SAV", table);
    s.write_file("QVUSERK.SAV", random_file(60));
    // Keys that can be user keys, so that the script below stays on its path.
    Bytes list = random_file(60);
    list.resize(60, 0x96);
    for (auto& b : list) b = static_cast<std::uint8_t>(b | 0x80);
    s.write_file("QVUSERKL.SAV", list);
    s.start().key(key::f(3));
    s.device().keys(
        {key::f(10), key::f(6), key::ret, key::f(10), key::ret, key::f(11), key::ret, key::ret});
    s.device().keys({key::f(0), key::ret, key::f(4), key::ret});
    s.device().keys({key::f(5), list[0]}).keys("7").key(key::ret);
    // The first entry's key, found or not (it may lie too near the end to be an entry).
    if (!table.empty() && table[0] >= 0x80) {
      s.device().keys({key::f(5), table[0]}).keys("-").key(key::ret);
    }
    for (const std::uint8_t slot : {0, 2, 5}) {
      const std::uint8_t user_key = list[2 * slot];
      s.device().keys({key::f(9), user_key, key::f(2), 'q', key::ret});
      s.device().keys({key::f(9), user_key, key::f(1)});
      s.device().keys({key::f(9), user_key, key::f(0)});
    }
    s.device().keys({key::f(4), key::ret, key::ret, key::f(12), key::ret});
    const int status = s.run();
    ASSERT_EQ(status, exit_status::normal) << round;
    const Bytes saved = s.read_file("QV.EXE");
    const auto region = test::region_in(s, saved);
    for (std::size_t i = 0; i + 1 < edat::areas; ++i) {
      ASSERT_EQ(region.starts[i + 1], region.starts[i] + region.lengths[i] + 1) << round;
    }
    EXPECT_EQ(test::area_in(s, saved, edat::Area::autoexec),
              test::area_in(s, s.original(), edat::Area::autoexec));
  }
}

}  // namespace
}  // namespace qv
