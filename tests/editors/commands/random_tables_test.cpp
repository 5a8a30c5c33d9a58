/*
 * Feeds randomly made command tables to the editor and has it restore, list and search them.
 */
#include <gtest/gtest.h>

#include "editors/random_sessions.h"

namespace qv {
namespace {

TEST(CommandTablesAtRandom, AreListedSearchedAndChangedWithinTheArea) {
  const int saved =
      test::random_rounds(20261225, 120, 400, {0, 0, 0xFF, 'a', 0x80}, 60, [](test::Scenario& s) {
        s.key(key::f(5)).key(key::f(4)).keys("r.sav\r");
        s.key(key::f(0)).keys("A").keys("x");
        s.key(key::f(1)).keys("0\r").keys("x");
        s.key(key::f(2)).keys("AB\r");
      });
  // Not all rounds need to save; of 120, more than 30 must.
  EXPECT_GT(saved, test::rounds_or(120) / 4);
}

}  // namespace
}  // namespace qv
