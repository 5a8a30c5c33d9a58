#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Builds a QV.EXE whose EDAT holds everything as it is delivered with version 2.03, for the
// demonstration and as the fixture of the tests. The file is not a program: only its MZ size
// fields and its EDAT mean anything; every other byte is a deterministic filler.
namespace qv::demo {

inline constexpr std::uint32_t header_length = 512;
inline constexpr std::uint32_t tail_length = 20000;
// The header's page count is one word, so no larger file can have a true header.
inline constexpr std::uint32_t max_file_size = 65535u * 512u;

struct Options {
  // Total file size: 181 whole pages and 100 bytes, so a save pads the file to a page boundary.
  // Sizes from 20000 up are laid out; below 20512 the tail overlaps the header, and the header
  // is written over the tail there.
  std::uint32_t file_size = 181 * 512 + 100;
  // Index of EDAT's first byte in the 20000-byte tail. The default leaves 453 bytes behind the
  // delivered variable region. An index that carries EDAT past the end of the file is not
  // clamped: the file then holds only as much of EDAT as fits (nothing from index 20000 on).
  std::uint16_t edat_index = 9280;
  // The TargetAddr of EDAT in the word processor's data segment (edat_self_addr).
  std::uint16_t self_addr = 0x7B20;
  std::array<std::uint8_t, 3> version = {2, 3, 0};
  // Another copy of the 11 signature bytes at this tail index, written over whatever lies there
  // (EDAT included), as far as it fits into the file.
  std::optional<std::uint16_t> second_signature_index;
  // The image size the header's page fields claim, when it is not the file size: a header that
  // claims more than the file holds, or less.
  std::optional<std::uint32_t> image_size;
};

// The whole file. Empty when file_size is below tail_length or above max_file_size.
std::vector<std::uint8_t> make_demo_exe(const Options& options = {});

// EDAT alone as make_demo_exe lays it into the tail: the fixed part, the area table and the
// delivered variable region, whose area starts are TargetAddrs counted from self_addr.
std::vector<std::uint8_t> make_edat(std::uint16_t self_addr,
                                    const std::array<std::uint8_t, 3>& version);

// file_size - 20000: the file offset of tail index 0.
std::uint32_t tail_offset(const Options& options);
// tail_offset + edat_index.
std::uint32_t edat_file_offset(const Options& options);

}  // namespace qv::demo
