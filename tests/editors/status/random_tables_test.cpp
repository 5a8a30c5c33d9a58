#include <gtest/gtest.h>

#include <random>

#include "editors/random_sessions.h"

namespace qv {
namespace {

TEST(StatusTablesAtRandom, AreShownAndChangedWithinTheArea) {
  std::mt19937 random(20261226);
  int saved = 0;
  for (int round = 0; round < 120; ++round) {
    test::Scenario s;
    s.write_file("R.SAV", test::random_area(random, 700, {0, 0, 1, 2, 0x0A, 0xFF, 0xFF}));
    s.start().key(key::f(10)).key(key::f(6)).keys("r.sav\r");
    s.key(key::f(0)).keys("x").key(key::f(1)).keys("1\r").keys("x");
    s.key(key::f(2)).keys("2\r");
    test::random_keys(s, random, 80);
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
