#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/config_image.h"
#include "platform/device/console_device.h"
#include "support/memory_file_system.h"

namespace qv::fuzz {

// Keys typed into one editor of the main menu while it runs. When they are used up, breaks take
// the program back to the main menu.
struct Visit {
  int entry = 0;
  std::vector<InputEvent> keys;
};

struct DriveResult {
  int status = 0;
  int editor_runs = 0;
  int saves = 0;
  std::vector<std::uint8_t> output;  // what the program wrote to its console, when asked for
};

// Stops the run with a message; libFuzzer keeps the input that got here.
[[noreturn]] void fail(const std::string& what);

// The whole program on drive A in memory, through every editor of the main menu. After every
// key it checks that the area table chains inside what a save writes and that nothing but the
// editors' own fields changed; after every save of QV.EXE, that the saved file loads again.
class ProgramDriver {
 public:
  test::MemoryFileSystem& files() { return files_; }

  // Starts the program on QV.EXE, makes each visit in turn, and at the end saves and leaves.
  DriveResult run(std::span<const Visit> visits, bool keep_output = false);

 private:
  test::MemoryFileSystem files_;
};

// One visit to each editor of the list: each function key of a menu with a few keys behind it,
// then each with RETURN alone (which takes each save and restore prompt's default).
std::vector<Visit> tour_of_every_editor();

// Input bytes as keys: 0x03 is the break, every other byte the key of that code.
InputEvent key_of_byte(std::uint8_t byte);

// The listed editors whose fields include a variable area; every editor when none of them owns it.
std::vector<int> editors_of_area(std::size_t area);

}  // namespace qv::fuzz
