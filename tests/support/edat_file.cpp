/*
 * Turns EDAT offsets into positions in a QV.EXE file, using the scenario's options, and reads,
 * patches or compares the bytes there. A patch reads the whole file, changes it in memory and
 * writes it back. The check of a save builds the file it expects from the original in the same
 * way.
 */
#include "support/edat_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "image/edat_map.h"

namespace qv::test {

std::uint8_t edat_byte(const Scenario& s, const Bytes& file, std::uint16_t offset) {
  return file.at(edat_file_index(s.options(), offset));
}

std::string edat_bytes(const Scenario& s, const Bytes& file, std::uint16_t offset,
                       std::size_t length) {
  const std::size_t at = edat_file_index(s.options(), offset);
  // Testing the start first keeps the subtraction from wrapping: a start of 10 in a file of 12
  // leaves 2, so a length of 3 is refused.
  if (at > file.size() || length > file.size() - at) {
    ADD_FAILURE() << "EDAT bytes beyond the end of the file";
    return {};
  }
  return {file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + length)};
}

std::string saved_edat(const Scenario& s, std::uint16_t offset, std::size_t length) {
  return edat_bytes(s, s.read_file("QV.EXE"), offset, length);
}

std::string original_edat(const Scenario& s, std::uint16_t offset, std::size_t length) {
  return edat_bytes(s, s.original(), offset, length);
}

void poke(Scenario& s, std::uint16_t offset, std::uint8_t value) {
  auto file = s.read_file("QV.EXE");
  file.at(edat_file_index(s.options(), offset)) = value;
  s.write_file("QV.EXE", file);
}

void poke(Scenario& s, std::uint16_t offset, std::string_view bytes) {
  auto file = s.read_file("QV.EXE");
  const std::size_t at = edat_file_index(s.options(), offset);
  ASSERT_LE(at + bytes.size(), file.size());
  std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<long>(at));
  s.write_file("QV.EXE", file);
}

void expect_saved_with(const Scenario& s, std::uint16_t offset, std::string_view bytes) {
  auto expected = s.original();
  // Set before the caller's bytes are laid over the copy, so bytes that cover the flag itself
  // decide its value.
  expected.at(edat_file_index(s.options(), edat::configured_flag)) = 1;
  const std::size_t at = edat_file_index(s.options(), offset);
  ASSERT_LE(at + bytes.size(), expected.size());
  std::copy(bytes.begin(), bytes.end(), expected.begin() + static_cast<long>(at));
  const auto saved = s.read_file("QV.EXE");
  // The saved file may be longer than the original; the comparison covers the original's length.
  ASSERT_GE(saved.size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), saved.begin()));
}

}  // namespace qv::test
