#include <array>
#include <cstddef>
#include <cstdint>

#include "demo_exe/edat_contents.h"
#include "demo_exe/edat_writer.h"

namespace qv::demo {
namespace {

// The character and byte parameters fill 0x84 to 0xB7 without a gap, in address order:
// character page 1, character page 2, byte page 1, character page 3, byte pages 2 and 3.
constexpr std::size_t byte_parameters_offset = 0x84;
constexpr std::array<std::uint8_t, 0xB8 - 0x84> byte_parameters = {
    // Character page 1: superscript, subscript, underline, boldface, strikeout and backspace
    // display characters, printer wait characters 1 and 2, variable and mark-line characters.
    0x15, 0x16, 0x17, 0x18, 0x19, 0x08, 0x01, 0x02, 0x40, 0x5E,
    // Character page 2: header page, file name, time and date characters, printer dot
    // command character, end of paragraph character.
    0x23, 0x24, 0x25, 0x5E, 0x2E, 0xD0,
    // Byte page 1: horizontal and vertical pitch, multiple factor, hidden file mask, pad
    // character, macro error display and exit values, smallest severity shown, directory
    // attribute mask, hidden directory mask, directory display mask.
    0, 0, 1, 2, 0, 20, 50, 0, 0, 30, 0,
    // Character page 3: immediate character, display special characters 1 to 6, command
    // repeat and copy characters.
    0x1A, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x3D, 0x3F,
    // Byte page 2: status-line positions of cursor, file name, line number, size, time,
    // INPUT, SET and IC.
    1, 6, 24, 39, 57, 66, 72, 79,
    // Byte page 3: display underline and strikeout fonts, super enhance special fonts 1 to 6.
    255, 255, 240, 192, 170, 240, 192, 170};

// The word parameters fill 0x10 to 0x37.
constexpr std::size_t word_parameters_offset = 0x10;
constexpr std::array<std::uint16_t, 20> word_parameters = {
    // Page 1: reserved, left and right margin, indent, autosave default, slow and pause
    // values, zone width, macro error display value.
    0, 1, 75, 3, 20, 0, 0, 0, 4000,
    // Page 2: print ready wait, pad enter special, pad backspace, pad carriage return,
    // printer indent, alteration count, clock rate, time started and ended, wait
    // millisecond parameter, extra reserved buffer space.
    5000, 0, 0, 0, 0, 0, 5000, 0, 0, 250, 0};

}  // namespace

void write_numeric_parameters(std::span<std::uint8_t> edat) {
  put_bytes(edat, byte_parameters_offset, byte_parameters);
  for (std::size_t k = 0; k < word_parameters.size(); ++k) {
    put_word(edat, word_parameters_offset + 2 * k, word_parameters[k]);
  }
}

}  // namespace qv::demo
