#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The delivered contents of EDAT, one editor's data per file. The write_ functions fill their
// fields of the fixed part in place; the _area functions give the whole content of one
// variable area.
namespace qv::demo {

using Bytes = std::vector<std::uint8_t>;

// Fixed part.
void write_numeric_parameters(std::span<std::uint8_t> edat);
void write_flags(std::span<std::uint8_t> edat);
void write_colours(std::span<std::uint8_t> edat);
void write_disk_parameters(std::span<std::uint8_t> edat);
void write_user_key_slots(std::span<std::uint8_t> edat);
void write_display_layouts(std::span<std::uint8_t> edat);
void write_font_attribute_table(std::span<std::uint8_t> edat);
void write_small_font(std::span<std::uint8_t> edat);
void write_special_fonts(std::span<std::uint8_t> edat);
void write_printer_models(std::span<std::uint8_t> edat);
void write_autoexec_switch(std::span<std::uint8_t> edat);

// Variable areas, in table order.
Bytes command_table_area();             // 0
Bytes command_keys_area();              // 1
Bytes screen_keys_area();               // 2
Bytes esc_screen_keys_area();           // 3
Bytes esc_command_keys_area();          // 4
Bytes font_replacements_area();         // 5
Bytes large_fonts_area();               // 6
Bytes user_print_sequences_area();      // 7
Bytes standard_print_sequences_area();  // 9
Bytes auxiliary_fonts_area();           // 10
Bytes printer_maps_area();              // 11
Bytes user_key_values_area();           // 12
Bytes status_commands_area();           // 13
Bytes autoexec_area();                  // 14

}  // namespace qv::demo
