#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "shell/image/edat_map.h"
#include "shell/program.h"
#include "support/scenario.h"

namespace qv::test {

using Bytes = std::vector<std::uint8_t>;

inline std::uint16_t word_at(const Bytes& file, std::size_t at) {
  return static_cast<std::uint16_t>(file.at(at) | file.at(at + 1) << 8);
}

// One variable area of the EDAT inside a QV.EXE file, found through the file's area table.
inline Bytes area_in(const Scenario& s, const Bytes& file, edat::Area area) {
  const auto i = static_cast<std::uint16_t>(area);
  const auto at = [&](std::uint16_t offset) { return edat_file_index(s.options(), offset); };
  const auto start = static_cast<std::uint16_t>(word_at(file, at(edat::area_start + 2 * i)) -
                                                s.options().self_addr);
  const std::uint16_t length = word_at(file, at(edat::area_length + 2 * i));
  return {file.begin() + static_cast<long>(at(start)),
          file.begin() + static_cast<long>(at(start) + length)};
}

// A run of fixed EDAT bytes inside a QV.EXE file.
inline Bytes edat_bytes(const Scenario& s, const Bytes& file, std::uint16_t offset,
                        std::size_t length) {
  const std::size_t at = edat_file_index(s.options(), offset);
  return {file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + length)};
}

inline void poke(Scenario& s, std::uint16_t offset, std::uint8_t value) {
  auto bytes = s.read_file("QV.EXE");
  bytes.at(edat_file_index(s.options(), offset)) = value;
  s.write_file("QV.EXE", bytes);
}

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

inline constexpr const char* invalid_key = " Invalid Key, Try Again";

}  // namespace qv::test
