#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "editors/display/display_layout.h"

namespace qv::display {

inline constexpr std::string_view menu_text =
    "F0     Change Main Display\r\n"
    "F1     Change SPLIT Screen 1\r\n"
    "F2     Change SPLIT Screen 2\r\n"
    "F3     Change SPLIT1 Screen 1\r\n"
    "F4     Change SPLIT1 Screen 2\r\n"
    "\nRETURN Return To Main Menu\r\n$";

// The heading of each layout's page, in menu order.
inline constexpr std::array<std::string_view, layout_count> layout_names = {
    "Main Screen\r\n\r\n$",     "SPLIT Screen 1\r\n\r\n$",  "SPLIT Screen 2\r\n\r\n$",
    "SPLIT1 Screen 1\r\n\r\n$", "SPLIT1 Screen 2\r\n\r\n$",
};

// One "XXX" per value line, F0 to F7 in order, each filled with a line or "Off".
inline constexpr std::string_view page_template =
    "F0   XXX   Change First Line Number\r\n"
    "F1   XXX   Change Number of Display Lines\r\n"
    "F2   XXX   Change Error Line Position\r\n"
    "F3   XXX   Change Command Line Position\r\n"
    "F4   XXX   Change Status Line Position\r\n"
    "F5   XXX   Change Separator 1 Position\r\n"
    "F6   XXX   Change Separator 2 Position\r\n"
    "F7   XXX   Change Separator 3 Position\r\n"
    "\nRETURN\t    Return To Display Menu\r\n$";

// What a value key edits and how its number is taken.
enum class ValueKind : std::uint8_t {
  first_line,   // a line 1 to 25, stored as its code
  line_count,   // a plain count 1 to 25
  single_line,  // a line 1 to 25 stored as its code, or 0 for not shown
};

struct ValueEntry {
  std::uint16_t at = 0;  // within the record
  ValueKind kind = ValueKind::single_line;
  std::string_view prompt;  // single lines add the "turn off" tail
};

// By key, F0 to F7; the page lists them in this order, which is not the record's.
inline constexpr std::array<ValueEntry, 8> value_entries = {{
    {first_line_at, ValueKind::first_line, "\r\nEnter New Starting Line Number (1-25): $"},
    {line_count_at, ValueKind::line_count, "\r\nEnter New Number Of Lines (1-25): $"},
    {error_line_at, ValueKind::single_line, "\r\nEnter New Value Of Error Line$"},
    {command_line_at, ValueKind::single_line, "\r\nEnter New Value Of Command Line$"},
    {status_line_at, ValueKind::single_line, "\r\nEnter New Value Of Status Line$"},
    {separator1_line_at, ValueKind::single_line, "\r\nEnter New Value Of Separator 1 Line$"},
    {separator2_line_at, ValueKind::single_line, "\r\nEnter New Value Of Separator 2 Line$"},
    {separator3_line_at, ValueKind::single_line, "\r\nEnter New Value Of Separator 3 Line$"},
}};
inline constexpr std::string_view off_prompt_tail = " Or Enter 0 To Turn Display Off: $";

inline constexpr std::string_view invalid_number = "\a Invalid Number, Try Again \r\n$";

}  // namespace qv::display
