#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "image/edat_map.h"
#include "shell/program.h"
#include "support/edat_file.h"
#include "support/program_texts.h"
#include "support/saved_region.h"
#include "support/scenario.h"
#include "support/text.h"

// What the keyboard and numeric tests read from a QV.EXE file, as byte vectors to compare with
// the files the editors write.
namespace qv::test {

inline Bytes area_in(const Scenario& s, const Bytes& file, edat::Area area) {
  return region_in(s, file).area(static_cast<std::size_t>(area));
}

inline Bytes edat_run(const Scenario& s, const Bytes& file, std::uint16_t offset,
                      std::size_t length) {
  const std::string bytes = edat_bytes(s, file, offset, length);
  return {bytes.begin(), bytes.end()};
}

// From the drive prompt through a main-menu entry: the next key is read in that editor's menu.
inline Scenario& open_editor(Scenario& s, int entry) {
  return s.start().key(key::f(entry));
}
inline Scenario& open_keyboard(Scenario& s) {
  return open_editor(s, 3);
}
inline Scenario& open_numeric(Scenario& s) {
  return open_editor(s, 7);
}

// From an editor's menu back to the main menu, save, leave.
inline void save_and_leave(Scenario& s) {
  s.key(key::ret).key(key::f(12)).key(key::ret);
}

}  // namespace qv::test
