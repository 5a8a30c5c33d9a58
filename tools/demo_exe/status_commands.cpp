#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "demo_exe/edat_contents.h"

namespace qv::demo {
namespace {

constexpr std::size_t record_length = 132;
constexpr std::size_t overlay_length = 100;
constexpr std::size_t entries_offset = 101;

enum StatusType : std::uint8_t {
  kFlag = 1,
  kFlagComp = 2,
  kByte = 3,
  kWord = 4,
  kReadByte = 5,
  kReadFlag = 6,
  kReadFlagComp = 7,
  kReadWord = 8,
  kByteChar = 9,
};

struct StatusEntry {
  std::uint8_t type;      // a StatusType; 0 ends the entries
  std::uint8_t position;  // overlay index where the value's field starts
  std::uint8_t variable;
};

struct StatusCommand {
  std::uint8_t number;
  std::string_view overlay;             // without its LF
  std::array<StatusEntry, 10> entries;  // the unused ones are all 0
};

// Flags by their index in the FlagBlock; words by their index among the word parameters.
constexpr std::uint8_t flag_create_backup = 31, flag_use_bios_for_print = 33,
                       flag_permanent_overprint = 38, flag_search_use_case = 21,
                       flag_map_keypad = 22, flag_ascii_file = 25, flag_map_tab = 27;
constexpr std::uint8_t word_left_margin = 1, word_right_margin = 2, word_indent = 3;

// Status command 0 is a column ruler that fills all 100 overlay characters, so it has no LF.
// The Read variables are the word processor's running values: the justify switch, the page
// counters, the page break switch, the overprint count, the header and footer spacing.
constexpr StatusCommand delivered_status_commands[] = {
    {0,
     "----+----1----+----2----+----3----+----4----+----5----+----6----+----7----+----8"
     "----+----9----+----0",
     {}},
    {1,
     "Left Margin: XXXXX   Right Margin: XXXXX   INDENT: XXXXX   JUSTIFY: XXX",
     {{{kWord, 13, word_left_margin},
       {kWord, 35, word_right_margin},
       {kWord, 51, word_indent},
       {kReadFlag, 68, 33}}}},
    {2,
     "Page: XXXXX   Next Page: XXXXX   Extra: XXXXX   Break: XXX   Overprint: XXX XXXXX   "
     "Bios: XXX",
     {{{kReadWord, 6, 0},
       {kReadWord, 25, 1},
       {kReadWord, 40, 2},
       {kReadFlag, 55, 4},
       {kFlag, 72, flag_permanent_overprint},
       {kReadWord, 76, 5},
       {kFlag, 90, flag_use_bios_for_print}}}},
    {3,
     "Above Header: XXXXX   Below Header: XXXXX   Above Footer: XXXXX   Below Footer: XXXXX",
     {{{kReadWord, 14, 10}, {kReadWord, 36, 11}, {kReadWord, 58, 12}, {kReadWord, 80, 13}}}},
    {4,
     "ASCII: XXX   BACKUP: XXX   CASE: XXX   PRINT MAP TAB: XXX   MAP KEYPAD: XXX",
     {{{kFlag, 7, flag_ascii_file},
       {kFlag, 21, flag_create_backup},
       {kFlag, 33, flag_search_use_case},
       {kFlag, 54, flag_map_tab},
       {kFlag, 72, flag_map_keypad}}}},
};

// Number, overlay (text, LF, then zeros), entries ended by a type 0, zeros to the end.
Bytes status_record(const StatusCommand& command) {
  Bytes record(record_length, 0x00);
  record[0] = command.number;
  std::copy(command.overlay.begin(), command.overlay.end(), record.begin() + 1);
  if (command.overlay.size() < overlay_length) record[1 + command.overlay.size()] = 0x0A;
  std::size_t at = entries_offset;
  for (const StatusEntry& entry : command.entries) {
    if (entry.type == 0) break;
    record[at] = entry.type;
    record[at + 1] = entry.position;
    record[at + 2] = entry.variable;
    at += 3;
  }
  return record;
}

}  // namespace

Bytes status_commands_area() {
  Bytes area;
  for (const StatusCommand& command : delivered_status_commands) {
    Bytes record = status_record(command);
    area.insert(area.end(), record.begin(), record.end());
  }
  area.push_back(0xFF);  // the number that closes the table
  return area;
}

}  // namespace qv::demo
