/*
 * Loads a status table from R.SAV, lists its overlays, shows command 1 and opens command 2 for
 * changing, in rounds driven by random_rounds.
 */
#include <gtest/gtest.h>

#include "editors/random_sessions.h"

namespace qv {
namespace {

TEST(StatusTablesAtRandom, AreShownAndChangedWithinTheArea) {
  const int saved = test::random_rounds(20261226, 120, 700, {0, 0, 1, 2, 0x0A, 0xFF, 0xFF}, 80,
                                        [](test::Scenario& s) {
                                          s.key(key::f(10)).key(key::f(6)).keys("r.sav\r");
                                          s.key(key::f(0)).keys("x");
                                          s.key(key::f(1)).keys("1\r").keys("x");
                                          s.key(key::f(2)).keys("2\r");
                                        });
  // With 120 rounds, more than 30 must count as saved.
  EXPECT_GT(saved, test::rounds_or(120) / 4);
}

}  // namespace
}  // namespace qv
