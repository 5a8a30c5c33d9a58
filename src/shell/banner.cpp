#include "shell/banner.h"

#include "console/numbers.h"
#include "image/edat_map.h"

namespace qv {

namespace {
constexpr const char* banner_template =
    "\r\n\nQuorvel Configuration Program Version XXXXX.XXX\r\n\n$";
constexpr const char* main_menu_template =
    "\t\t\tQuorvel Version XXXXX.XXX Configuration\r\n\n"
    "F0     Change Flags\r\n"
    "F1     Change Colors\r\n"
    "F2     Change Display Format\r\n"
    "F3     Change Keyboard\r\n"
    "F4     Change Fonts\r\n"
    "F5     Change Commands\r\n"
    "F6     Change Disk and File Parameters\r\n"
    "F7     Change Numeric Parameters\r\n"
    "F8     Configure Printer\r\n"
    "F9     Create New Internal AUTOEXEC.MAC\r\n"
    "F10    Change Status Commands\r\n"
    "\r\n"
    "F12    Save New Configuration\r\n\n"
    "RETURN Exit Configuration Program\r\n$";
}  // namespace

void fill_version(std::string& text) {
  const auto at = text.find("XXXXX.XXX");
  if (at == std::string::npos) return;
  // Offsets from here: major number in 0 to 4, point at 5, minor in 6 and 7, suffix at 8. A major
  // number under five digits leaves NULs inside the string, so a C-string read would stop there.
  char* field = text.data() + at;
  format_left_nul(program_version[0], field);
  field[5] = '.';
  format_number(program_version[1], 2, 0, field + 6);
  field[8] = static_cast<char>(program_version[2]);
}

std::string banner_text() {
  std::string text = banner_template;
  fill_version(text);
  return text;
}

std::string main_menu_text() {
  std::string text = main_menu_template;
  fill_version(text);
  return text;
}

}  // namespace qv
