/*
 * Builds the EDAT block in memory. make_edat first collects the variable areas, because their
 * sizes decide how long the block is, then covers the fixed part with filler and writes the known
 * fields over it. write_region comes last and lays the areas behind the fixed part while filling
 * in their starts and lengths.
 */
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "demo_exe/demo_exe.h"
#include "demo_exe/edat_contents.h"
#include "demo_exe/edat_writer.h"
#include "demo_exe/filler.h"
#include "image/edat_map.h"

namespace qv::demo {
namespace {

constexpr std::uint8_t area_end_byte = 0xFF;

// Areas 8 and 15 belong to the word processor alone; their bytes only have to travel along.
Bytes unused_8_area() {
  return Bytes{0x08};
}
Bytes unused_15_area() {
  return Bytes{0x0F, 0x0F};
}

// The position in this array is the area's number in the table, so the order must not change.
std::array<Bytes, edat::areas> delivered_areas() {
  return {command_table_area(),    command_keys_area(),
          screen_keys_area(),      esc_screen_keys_area(),
          esc_command_keys_area(), font_replacements_area(),
          large_fonts_area(),      user_print_sequences_area(),
          unused_8_area(),         standard_print_sequences_area(),
          auxiliary_fonts_area(),  printer_maps_area(),
          user_key_values_area(),  status_commands_area(),
          autoexec_area(),         unused_15_area()};
}

void write_fixed_contents(std::span<std::uint8_t> block) {
  write_numeric_parameters(block);
  write_flags(block);
  write_colours(block);
  write_disk_parameters(block);
  write_user_key_slots(block);
  write_display_layouts(block);
  write_font_attribute_table(block);
  write_small_font(block);
  write_special_fonts(block);
  write_printer_models(block);
  write_autoexec_switch(block);
}

// The areas back to back from the region's start, an end byte behind each but the last, and
// the table that describes them.
void write_region(std::span<std::uint8_t> block, std::uint16_t self_addr,
                  const std::array<Bytes, edat::areas>& areas) {
  std::size_t at = edat::region;
  // Two cursors run in step: at indexes the block, while start is the same place as a 16-bit
  // address counted from self_addr.
  auto start = static_cast<std::uint16_t>(self_addr + edat::region);
  for (std::size_t i = 0; i < edat::areas; ++i) {
    const Bytes& area = areas[i];
    put_word(block, edat::area_start + 2 * i, start);
    put_word(block, edat::area_length + 2 * i, static_cast<std::uint16_t>(area.size()));
    put_bytes(block, at, area);
    at += area.size();
    // The stored length leaves out the end byte, but the next start must skip it: area 8 holds one
    // byte, so its length is 1 and start moves on by 2.
    std::size_t step = area.size();
    if (i + 1 < edat::areas) {
      put_byte(block, at, area_end_byte);
      ++at;
      ++step;
    }
    start = static_cast<std::uint16_t>(start + step);
  }
  put_word(block, edat::area_count, static_cast<std::uint16_t>(edat::areas));
  put_word(block, edat::region_length, static_cast<std::uint16_t>(at - edat::region));
  put_word(block, edat::area_unused, 0);
}

}  // namespace

std::vector<std::uint8_t> make_edat(std::uint16_t self_addr,
                                    const std::array<std::uint8_t, 3>& version) {
  const std::array<Bytes, edat::areas> areas = delivered_areas();
  // One end byte for each area but the last. This sum must match what write_region lays down,
  // since the writers do not check the block's bounds.
  std::size_t region_length = edat::areas - 1;
  for (const Bytes& area : areas) region_length += area.size();

  std::vector<std::uint8_t> block(edat::region + region_length);
  // The filler must precede the field writers, or it would overwrite their values.
  fill_with_filler(std::span(block).first(edat::region), 0, edat_seed);
  put_bytes(block, edat::signature_offset, edat::signature);
  put_word(block, edat::signature_length_offset, edat::signature_length);
  put_word(block, edat::self_addr, self_addr);
  // Never configured: the first load sets it.
  put_byte(block, edat::configured_flag, 0);
  put_byte(block, edat::version_major, version[0]);
  put_byte(block, edat::version_minor, version[1]);
  put_byte(block, edat::version_suffix, version[2]);
  write_fixed_contents(block);
  write_region(block, self_addr, areas);
  return block;
}

}  // namespace qv::demo
