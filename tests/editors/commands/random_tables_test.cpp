#include <gtest/gtest.h>

#include <random>

#include "editors/random_sessions.h"

namespace qv {
namespace {

TEST(CommandTablesAtRandom, AreListedSearchedAndChangedWithinTheArea) {
  std::mt19937 random(20261225);
  int saved = 0;
  for (int round = 0; round < 120; ++round) {
    test::Scenario s;
    s.write_file("R.SAV", test::random_area(random, 400, {0, 0, 0xFF, 'a', 0x80}));
    s.start().key(key::f(5)).key(key::f(4)).keys("r.sav\r");
    s.key(key::f(0)).keys("A").keys("x").key(key::f(1)).keys("0\r").keys("x");
    s.key(key::f(2)).keys("AB\r");
    test::random_keys(s, random, 60);
    test::back_to_main_menu_and_save(s);
    const int status = s.run();
    ASSERT_TRUE(status == exit_status::normal || status == exit_status::changes_lost)
        << "round " << round;
    if (s.read_file("QV.EXE") == s.original()) continue;
    ++saved;
    EXPECT_TRUE(test::chains(test::saved_region(s))) << "round " << round;
  }
  EXPECT_GT(saved, 60);
}

}  // namespace
}  // namespace qv
