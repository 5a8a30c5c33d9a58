#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/key_codes.h"
#include "shell/image/edat_map.h"
#include "support/scenario.h"

// Scripted sessions of the printer editor and the bytes they leave in QV.EXE.
namespace qv::printer_test {

using Bytes = std::vector<std::uint8_t>;
using test::Scenario;

inline constexpr std::size_t user_area = 7;
inline constexpr std::size_t standard_area = 9;
inline constexpr std::size_t maps_area = 11;
inline constexpr const char* exit_question = "Exit Without Saving Any Changes?";

inline std::uint16_t word_at(const Bytes& file, std::size_t at) {
  return static_cast<std::uint16_t>(file.at(at) | file.at(at + 1) << 8);
}

// The area table and the variable region of the EDAT inside a QV.EXE file.
struct Region {
  std::vector<std::uint16_t> starts;  // as EDAT offsets
  std::vector<std::uint16_t> lengths;
  Bytes bytes;  // the whole variable region

  Bytes area(std::size_t i) const {
    const std::size_t from = starts[i] - edat::region;
    return {bytes.begin() + static_cast<long>(from),
            bytes.begin() + static_cast<long>(from + lengths[i])};
  }
  // The same region with area i holding other bytes, and every area behind it moved.
  Region with_area(std::size_t i, const Bytes& contents) const {
    Region r = *this;
    const std::size_t from = starts[i] - edat::region;
    r.bytes.erase(r.bytes.begin() + static_cast<long>(from),
                  r.bytes.begin() + static_cast<long>(from + lengths[i]));
    r.bytes.insert(r.bytes.begin() + static_cast<long>(from), contents.begin(), contents.end());
    const auto delta = static_cast<std::uint16_t>(contents.size() - lengths[i]);
    r.lengths[i] = static_cast<std::uint16_t>(contents.size());
    for (std::size_t k = i + 1; k < r.starts.size(); ++k) {
      r.starts[k] = static_cast<std::uint16_t>(r.starts[k] + delta);
    }
    return r;
  }
  bool operator==(const Region&) const = default;
};

inline Region region_in(const Scenario& s, const Bytes& file) {
  const auto at = [&](std::uint16_t offset) { return test::edat_file_index(s.options(), offset); };
  Region r;
  for (std::size_t i = 0; i < edat::areas; ++i) {
    const auto offset = static_cast<std::uint16_t>(2 * i);
    r.starts.push_back(static_cast<std::uint16_t>(word_at(file, at(edat::area_start + offset)) -
                                                  s.options().self_addr));
    r.lengths.push_back(word_at(file, at(edat::area_length + offset)));
  }
  const std::size_t from = at(edat::region);
  r.bytes.assign(file.begin() + static_cast<long>(from),
                 file.begin() + static_cast<long>(from + word_at(file, at(edat::region_length))));
  return r;
}

inline Region saved_region(const Scenario& s) {
  return region_in(s, s.read_file("QV.EXE"));
}
inline Region original_region(const Scenario& s) {
  return region_in(s, s.original());
}

inline std::uint8_t saved_byte(const Scenario& s, std::uint16_t offset) {
  return s.read_file("QV.EXE").at(test::edat_file_index(s.options(), offset));
}

// Changes EDAT bytes of the QV.EXE the program will load.
inline void poke(Scenario& s, std::uint16_t offset, std::initializer_list<std::uint8_t> values) {
  auto file = s.read_file("QV.EXE");
  std::size_t at = test::edat_file_index(s.options(), offset);
  for (const std::uint8_t v : values) file.at(at++) = v;
  s.write_file("QV.EXE", file);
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

// The keys of a session, counted, so that a test can ask for the screen at any of them.
class Script {
 public:
  explicit Script(Scenario& s) : s_(s) {}
  Script& key(std::uint8_t code) {
    s_.key(code);
    ++count_;
    return *this;
  }
  Script& keys(std::initializer_list<std::uint8_t> codes) {
    for (const std::uint8_t c : codes) key(c);
    return *this;
  }
  Script& type(std::string_view text) {
    s_.keys(text);
    count_ += text.size();
    return *this;
  }
  Script& f(int n) { return key(key::f(n)); }
  Script& ret() { return key(key::ret); }
  Script& ctrl_c() {
    s_.device().ctrl_c();
    ++count_;
    return *this;
  }
  // The index of the next key: the screen at it is what the user sees before typing it.
  std::size_t next() const { return count_; }

  // Through the drive prompt into the printer menu.
  Script& to_printer_menu() { return ret().f(8); }
  // From the printer menu: back to the main menu, save, leave.
  Script& save_and_leave() { return ret().f(12).ret(); }

 private:
  Scenario& s_;
  std::size_t count_ = 0;
};

inline bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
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
