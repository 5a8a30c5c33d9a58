// Random keys into the whole program, weighted towards the keys its menus and the byte-string
// editor act on, with every other byte in between. After every key the area table must chain
// inside what a save writes and nothing but the editors' own fields may have changed; every
// saved QV.EXE must load again. A run that ends (exit, or its share of keys typed) is followed
// by another on whatever the last one saved. QV_SOAK_KEYS sets the number of keys per test.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "editors/editor_list.h"
#include "image/area_table.h"
#include "platform/device/key_codes.h"
#include "platform/os/pause.h"
#include "shell/program.h"
#include "shell/session.h"
#include "support/image_checks.h"
#include "support/image_fixture.h"
#include "support/memory_file_system.h"
#include "support/reload.h"
#include "support/scripted_device.h"
#include "support/tracked_editors.h"

namespace qv {
namespace {

using test::MemoryFileSystem;

std::size_t keys_per_test() {
  const char* text = std::getenv("QV_SOAK_KEYS");
  return text != nullptr ? std::strtoul(text, nullptr, 10) : 20000;
}

// The keys a user presses most, then anything at all.
class KeyMix {
 public:
  explicit KeyMix(std::uint32_t seed) : random_(seed) {}

  // At the main menu mostly its entries, or nearly every run would end at once.
  InputEvent at_main_menu() { return pick(10) < 9 ? InputEvent::key(key::f(pick(13))) : next(); }

  InputEvent next() {
    const int kind = pick(100);
    if (kind < 30) return InputEvent::key(key::f(pick(13)));
    if (kind < 42) return InputEvent::key(key::ret);
    if (kind < 54) return InputEvent::key(static_cast<std::uint8_t>('0' + pick(10)));
    if (kind < 60) return InputEvent::brk();
    if (kind < 75)
      return InputEvent::key(
          editing_keys[static_cast<std::size_t>(pick(static_cast<int>(editing_keys.size())))]);
    const auto byte = static_cast<std::uint8_t>(pick(256));
    return byte == 0x03 ? InputEvent::brk() : InputEvent::key(byte);
  }

 private:
  // The byte-string editor's keys and the special-key entry's.
  static constexpr std::array<std::uint8_t, 16> editing_keys = {
      key::ichr,  key::dchr,   key::left,         key::right,    key::up,      key::down,
      key::home,  key::s_home, key::help,         key::insline,  key::delline, key::del,
      key::enter, key::esc,    key::keypad_minus, key::keypad(5)};

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  std::mt19937 random_;
};

struct Figures {
  std::size_t keys = 0;
  int runs = 0;
  int saves = 0;
  std::map<int, int> editor_runs;  // by main-menu entry
};

// Types keys into one run of the program until it ends or `budget` keys are typed; checks
// after every key. False when a check failed (it has been reported).
bool soak_run(MemoryFileSystem& files, KeyMix& mix, std::size_t budget, Figures& figures) {
  test::TrackedEditors editors(editor_list());
  test::ScriptedDevice device;
  device.keep_screens(false);
  device.discard_output(true);
  device.key(key::ret);  // the drive prompt: the soak is of what comes after it
  NoPause pauser;
  Console console(device, device.display(), pauser);
  Session session(console, files);
  test::OwnedFieldGuard guard(editor_list());

  bool sound = true;
  files.on_write([&](const std::string& name, const MemoryFileSystem::Bytes& bytes) {
    if (name != "QV.EXE") return;
    ++figures.saves;
    if (!test::loads_again(bytes)) {
      ADD_FAILURE() << "after key " << figures.keys << ": the saved QV.EXE does not load again";
      sound = false;
    }
  });
  std::size_t typed = 0;
  device.continue_with([&]() -> InputEvent {
    if (session.target.file) {
      std::string fault = test::area_table_fault(session.config.image);
      if (fault.empty()) fault = guard.unowned_change(session.config);
      if (!fault.empty()) {
        ADD_FAILURE() << "after key " << figures.keys << " (run " << figures.runs << ", editor "
                      << editors.running() << "): " << fault;
        sound = false;
      }
      guard.remember(session.config);
    }
    if (!sound || typed == budget) return InputEvent::end();
    ++typed;
    ++figures.keys;
    return editors.running() < 0 ? mix.at_main_menu() : mix.next();
  });
  const int status = run_program(session, editors.entries());
  files.on_write(nullptr);
  ++figures.runs;
  for (const EditorEntry& entry : editor_list()) {
    figures.editor_runs[entry.entry] += editors.runs_of(entry.entry);
  }
  if (status == exit_status::not_loaded) {
    ADD_FAILURE() << "run " << figures.runs << ": QV.EXE did not load";
    return false;
  }
  return sound;
}

// Runs until `keys` keys are typed, each run on what the one before left on the drive.
Figures soak(MemoryFileSystem& files, std::uint32_t seed, std::size_t keys) {
  KeyMix mix(seed);
  Figures figures;
  while (figures.keys < keys) {
    const std::size_t before = figures.keys;
    if (!soak_run(files, mix, keys - figures.keys, figures)) break;
    if (figures.keys == before) {
      ADD_FAILURE() << "a run took no key";
      break;
    }
  }
  return figures;
}

void expect_every_editor_reached(const Figures& figures) {
  for (const EditorEntry& entry : editor_list()) {
    EXPECT_GT(figures.editor_runs.at(entry.entry), 0) << "editor F" << entry.entry;
  }
}

MemoryFileSystem drive_with(std::vector<std::uint8_t> exe) {
  MemoryFileSystem files;
  files.put("QV.EXE", std::move(exe));
  files.put("AUTOEXEC.MAC", std::vector<std::uint8_t>(300, 'm'));
  return files;
}

TEST(RandomKeys, OnTheDemonstrationExecutable) {
  MemoryFileSystem files = drive_with(demo::make_demo_exe());
  const Figures figures = soak(files, 20261225, keys_per_test());
  EXPECT_EQ(figures.keys, keys_per_test());
  expect_every_editor_reached(figures);
  std::printf("%zu keys, %d runs, %d saves of QV.EXE\n", figures.keys, figures.runs, figures.saves);
}

// Every area given contents of a random length and random bytes, as restores of made-up files
// leave them: the editors must work on them or refuse, never break the table.
TEST(RandomKeys, OnExecutablesWithOddRestoredAreas) {
  const std::vector<std::uint8_t> demo_exe = demo::make_demo_exe();
  std::mt19937 random(7);
  constexpr int variants = 8;
  Figures all;
  for (int v = 0; v < variants; ++v) {
    Configuration config = test::load_image();
    for (std::size_t area = 0; area < edat::areas; ++area) {
      const int length = std::uniform_int_distribution<int>(0, v % 2 == 0 ? 4 : 300)(random);
      std::vector<std::uint8_t> contents(static_cast<std::size_t>(length));
      for (auto& b : contents) {
        b = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(random));
      }
      ASSERT_TRUE(replace_bytes(config, area_length(config.image, area),
                                area_start(config.image, area),
                                static_cast<std::uint16_t>(contents.size()), contents));
    }
    MemoryFileSystem files = drive_with(test::saved_file(config, demo_exe));
    const Figures figures =
        soak(files, static_cast<std::uint32_t>(100 + v), keys_per_test() / variants);
    if (testing::Test::HasFailure()) return;
    all.keys += figures.keys;
    all.runs += figures.runs;
    all.saves += figures.saves;
    for (const auto& [entry, runs] : figures.editor_runs) all.editor_runs[entry] += runs;
  }
  expect_every_editor_reached(all);
  std::printf("%zu keys, %d runs, %d saves of QV.EXE\n", all.keys, all.runs, all.saves);
}

}  // namespace
}  // namespace qv
