/*
 * Ties each key table's area to the texts its screens show, so that code can treat the four tables
 * alike by index.
 */
#pragma once

#include <array>
#include <string_view>

#include "image/edat_map.h"

namespace qv::keyboard {

// The four key tables in the order of the keyboard menu.
struct KeyTableInfo {
  edat::Area area;
  std::string_view title;
  std::string_view change_prompt;
};

// Entry t serves choices t and 5 + t of the keyboard menu and takes its field name from menu line
// t, so this order and the menu's must change together.
inline constexpr std::array<KeyTableInfo, 4> key_tables = {{
    {edat::Area::command_keys, "Current Command Key Settings$",
     "Push The COMMAND Key You Wish To Change: $"},
    {edat::Area::esc_command_keys, "Current ESC Command Key Settings$",
     "Push The ESC COMMAND Key You Wish To Change: $"},
    {edat::Area::screen_keys, "Current Screen Key Settings$",
     "Push The SCREEN Key You Wish To Change: $"},
    {edat::Area::esc_screen_keys, "Current ESC Screen Key Settings$",
     "Push The ESC SCREEN Key You Wish To Change: $"},
}};

}  // namespace qv::keyboard
