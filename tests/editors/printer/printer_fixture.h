#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "image/edat_map.h"
#include "platform/device/key_codes.h"
#include "support/edat_file.h"
#include "support/program_texts.h"
#include "support/saved_region.h"
#include "support/scenario.h"
#include "support/text.h"

// Scripted sessions of the printer editor and the bytes they leave in QV.EXE.
namespace qv::printer_test {

using Bytes = std::vector<std::uint8_t>;
using test::Scenario;

inline constexpr std::size_t user_area = 7;
inline constexpr std::size_t standard_area = 9;
inline constexpr std::size_t maps_area = 11;

using test::contains;
using test::exit_question;
using test::poke;
using test::region_in;
using test::SavedRegion;

// The same region with area i holding other bytes, and every area behind it moved.
inline SavedRegion with_area(SavedRegion r, std::size_t i, const Bytes& contents) {
  const std::size_t from = r.starts[i] - edat::region;
  r.bytes.erase(r.bytes.begin() + static_cast<long>(from),
                r.bytes.begin() + static_cast<long>(from + r.lengths[i]));
  r.bytes.insert(r.bytes.begin() + static_cast<long>(from), contents.begin(), contents.end());
  const auto delta = static_cast<std::uint16_t>(contents.size() - r.lengths[i]);
  r.lengths[i] = static_cast<std::uint16_t>(contents.size());
  for (std::size_t k = i + 1; k < r.starts.size(); ++k) {
    r.starts[k] = static_cast<std::uint16_t>(r.starts[k] + delta);
  }
  return r;
}

inline SavedRegion saved_region(const Scenario& s) {
  return region_in(s, s.read_file("QV.EXE"));
}
inline SavedRegion original_region(const Scenario& s) {
  return region_in(s, s.original());
}

inline std::uint8_t saved_byte(const Scenario& s, std::uint16_t offset) {
  return test::edat_byte(s, s.read_file("QV.EXE"), offset);
}

// PrintSequences back to back: a length byte, then the bytes of each.
inline Bytes sequences(std::initializer_list<Bytes> list) {
  Bytes area;
  for (const Bytes& sequence : list) {
    area.push_back(static_cast<std::uint8_t>(sequence.size()));
    area.insert(area.end(), sequence.begin(), sequence.end());
  }
  return area;
}

// Through the drive prompt into the printer menu.
inline Scenario& to_printer_menu(Scenario& s) {
  return s.start().key(key::f(8));
}
// From the printer menu: back to the main menu, save, leave.
inline Scenario& save_and_leave(Scenario& s) {
  return s.key(key::ret).key(key::f(12)).key(key::ret);
}

inline const char* const printer_menu =
    "F0    Change Standard Print Sequence\n"
    "F1    Display Standard Print Sequences\n"
    "F2    Change User Print Sequence\n"
    "F3    Display User Print Sequences\n"
    "F4    Change Printer Map Character\n"
    "F5    Display Printer Map Characters\n"
    "F6    Set Printer To Supported Type\n"
    "F7    Save Or Restore Printer Parameters\n"
    "\n"
    "RETURN  Return To Main Menu";

}  // namespace qv::printer_test
