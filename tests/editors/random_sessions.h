#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "editors/saved_areas.h"
#include "platform/device/key_codes.h"
#include "shell/program.h"
#include "support/scenario.h"

// Sessions that restore an area from a file of random bytes and then push random keys at its
// editor: the program must keep to the area's bounds, end normally and save a region that chains.
namespace qv::test {

// Bytes drawn mostly from the values that steer the walkers (closing marks, small numbers).
inline Bytes random_area(std::mt19937& random, std::size_t longest,
                         std::initializer_list<std::uint8_t> marks) {
  std::uniform_int_distribution<std::size_t> length(0, longest);
  std::uniform_int_distribution<int> kind(0, 3);
  std::uniform_int_distribution<int> any(0, 255);
  const std::vector<std::uint8_t> marked(marks);
  std::uniform_int_distribution<std::size_t> which(0, marked.size() - 1);
  Bytes bytes(length(random));
  for (auto& b : bytes) {
    const int k = kind(random);
    b = static_cast<std::uint8_t>(k == 0   ? marked[which(random)]
                                  : k == 1 ? 'A' + any(random) % 4
                                           : any(random));
  }
  return bytes;
}

// Keys an editor of this kind answers to, with function keys, digits and editing keys often.
inline void random_keys(Scenario& s, std::mt19937& random, int count) {
  const std::vector<std::uint8_t> keys = {
      key::f(0), key::f(1), key::f(2), key::f(3),  key::f(4), key::f(5),   key::f(6),
      key::f(9), key::ret,  key::ret,  'y',        'n',       'A',         'B',
      'a',       '0',       '1',       '5',        '9',       '-',         ' ',
      key::del,  key::ichr, key::left, key::right, key::home, key::s_home, 0x01};
  std::uniform_int_distribution<std::size_t> pick(0, keys.size());
  for (int i = 0; i < count; ++i) {
    const std::size_t k = pick(random);
    if (k == keys.size()) {
      s.device().ctrl_c();
    } else {
      s.key(keys[k]);
    }
  }
}

// From wherever the keys left the program: a break goes one level up or ends an entry, and at
// the main menu asks whether to leave, which "n" answers.
inline void back_to_main_menu_and_save(Scenario& s) {
  for (int i = 0; i < 8; ++i) {
    s.device().ctrl_c();
    s.keys("n");
  }
  s.key(key::f(12)).key(key::ret);
}

// Whether the areas of a saved region lie back to back, each but the last followed by one byte.
inline bool chains(const SavedRegion& r) {
  std::size_t at = edat::region;
  for (std::size_t i = 0; i < edat::areas; ++i) {
    if (r.starts[i] != at) return false;
    at += r.lengths[i] + (i + 1 < edat::areas ? 1 : 0);
  }
  return at - edat::region == r.bytes.size();
}

// QV_RANDOM_ROUNDS, when set, gives the number of rounds for a long run.
inline int rounds_or(int rounds) {
  const char* text = std::getenv("QV_RANDOM_ROUNDS");
  return text != nullptr ? std::atoi(text) : rounds;
}

// Rounds of sessions: each restores a random area through `keys_before`, then random keys, then
// back to the main menu and F12. Every session ends normally and every saved region chains;
// gives how many sessions saved (fewer than all: random keys also leave the editor for others,
// whose pages a few breaks may not unwind).
template <typename Script>
int random_rounds(std::uint32_t seed, int rounds, std::size_t longest,
                  std::initializer_list<std::uint8_t> marks, int key_count, Script keys_before) {
  std::mt19937 random(seed);
  int saved = 0;
  const int total = rounds_or(rounds);
  for (int round = 0; round < total; ++round) {
    Scenario s;
    s.write_file("R.SAV", random_area(random, longest, marks));
    s.start();
    keys_before(s);
    random_keys(s, random, key_count);
    back_to_main_menu_and_save(s);
    const int status = s.run();
    EXPECT_TRUE(status == exit_status::normal || status == exit_status::changes_lost)
        << "round " << round;
    if (s.read_file("QV.EXE") == s.original()) continue;
    ++saved;
    EXPECT_TRUE(chains(saved_region(s))) << "round " << round;
  }
  return saved;
}

}  // namespace qv::test
