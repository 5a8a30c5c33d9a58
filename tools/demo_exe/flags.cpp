#include <array>
#include <cstddef>
#include <cstdint>

#include "demo_exe/edat_contents.h"
#include "demo_exe/edat_writer.h"

namespace qv::demo {
namespace {

constexpr std::size_t flag_block_offset = 0x3D;

// The FlagBlock in page order; a comment names the flags that are on.
constexpr std::array<std::uint8_t, 60> delivered_flags = {
    // Page 1, from IC to No Display: all off.
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // Page 2, from Screen No Display to Map Keypad: Autoscroll and Map Keypad on.
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1,
    // Page 3, from Zone Active to Read Hidden File: Map Tab To Blanks On Print and Create
    // Backup On SAVE or FILE on.
    0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
    // Page 4, from Display Macro Error to Margin Priority: Display Macro Error, File Size In
    // Bytes and Automatic Reset Page Number on. Hardware Underline On Printer is off, as suits
    // the dumb printer whose sequences are delivered.
    1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0,
    // Page 5, from Cursor Slow Blink to Software Boldface: Cursor Blink, Cursor Block, Query On
    // FILE When File Already Exists, Use TAB Key for Tab Stops and Software Boldface on.
    0, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 1,
    // The byte that no page shows.
    0};

}  // namespace

void write_flags(std::span<std::uint8_t> edat) {
  put_bytes(edat, flag_block_offset, delivered_flags);
}

}  // namespace qv::demo
