#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "shell/image/edat_map.h"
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

}  // namespace qv::test
