#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/little_endian.h"
#include "support/scenario.h"

namespace qv::test {

// EDAT bytes as they lie in a QV.EXE file made with the scenario's options: what a test plants
// before the program loads it, and what it reads back after a save.

using Bytes = std::vector<std::uint8_t>;

std::uint8_t edat_byte(const Scenario& s, const Bytes& file, std::uint16_t offset);
std::string edat_bytes(const Scenario& s, const Bytes& file, std::uint16_t offset,
                       std::size_t length);
// The EDAT bytes of QV.EXE as the program saved it, and as it was generated.
std::string saved_edat(const Scenario& s, std::uint16_t offset, std::size_t length);
std::string original_edat(const Scenario& s, std::uint16_t offset, std::size_t length);

// Changes EDAT bytes of the QV.EXE the program will load.
void poke(Scenario& s, std::uint16_t offset, std::uint8_t value);
void poke(Scenario& s, std::uint16_t offset, std::string_view bytes);

// The saved QV.EXE differs from the original only in the given EDAT bytes (and the configured
// flag that every save sets).
void expect_saved_with(const Scenario& s, std::uint16_t offset, std::string_view bytes);

}  // namespace qv::test
