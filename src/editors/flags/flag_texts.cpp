/*
 * Holds the text of the five flag pages and proves while compiling that each has the shape its
 * users count on. Readers of a page walk its first `count` lines and overwrite or skip the state
 * at a fixed column, and they number the flags straight through from page to page. A line added,
 * dropped or shifted would therefore tie names to the wrong bytes, so the checks stop the build if
 * a page's lines, its count and the total number of flags disagree.
 */
#include "editors/flags/flag_texts.h"

#include "image/flag_block.h"

namespace qv::flags {

namespace {

// Ten lines, flags 0 to 9. The trailer opens with a bare line feed right behind the last flag
// line's CR LF, and flag_lines_fit looks for exactly that.
constexpr std::string_view page_1 =
    "F0   XXX   IC\r\n"
    "F1   XXX   INPUT\r\n"
    "F2   XXX   End Of Line Display\r\n"
    "F3   XXX   Tab Character Display\r\n"
    "F4   XXX   Tab Blank Character Display\r\n"
    "F5   XXX   New Line Symbol Display\r\n"
    "F6   XXX   High Bit Ignore\r\n"
    "F7   XXX   Quiet\r\n"
    "F8   XXX   No Ring\r\n"
    "F9   XXX   No Display\r\n"
    "\nRETURN     For More Flags\r\n\r\n\nPush The Key To Change The Flag\r\n\n$";

// Thirteen lines, flags 10 to 22. Labels with two digits have one blank fewer behind them, which
// keeps the state at column 5.
constexpr std::string_view page_2 =
    "F0   XXX   Screen No Display\r\n"
    "F1   XXX   Command No Display\r\n"
    "F2   XXX   Error No Display\r\n"
    "F3   XXX   Status No Display\r\n"
    "F4   XXX   Separator No Display\r\n"
    "F5   XXX   Cursor No Display\r\n"
    "F6   XXX   No Reverse At Cursor\r\n"
    "F7   XXX   RESERVED\r\n"
    "F8   XXX   Split Dispose OK\r\n"
    "F9   XXX   Quit No Query\r\n"
    "F10  XXX   Autoscroll\r\n"
    "F11  XXX   Search Use Case\r\n"
    "F12  XXX   Map Keypad\r\n"
    "\nRETURN     For More Flags\r\n\r\n\nPush The Key To Change The Flag\r\n\n$";

// Twelve lines, flags 23 to 34.
constexpr std::string_view page_3 =
    "F0   XXX   Zone Active\r\n"
    "F1   XXX   Show All Free Memory\r\n"
    "F2   XXX   ASCII File\r\n"
    "F3   XXX   Disable Status Update\r\n"
    "F4   XXX   Map Tab To Blanks On Print\r\n"
    "F5   XXX   Page Pause\r\n"
    "F6   XXX   Microspace 120\r\n"
    "F7   XXX   RESERVED\r\n"
    "F8   XXX   Create Backup On SAVE or FILE\r\n"
    "F9   XXX   Search Drives For Files\r\n"
    "F10  XXX   Use Bios For Print\r\n"
    "F11  XXX   Read Hidden File\r\n"
    "\nRETURN     For More Flags\r\n\r\n\nPush The Key To Change The Flag\r\n\n$";

// Twelve lines, flags 35 to 46.
constexpr std::string_view page_4 =
    "F0   XXX   Display Macro Error\r\n"
    "F1   XXX   Fast Macro Command\r\n"
    "F2   XXX   Show Starting Sector In Directory\r\n"
    "F3   XXX   Permanent Overprint\r\n"
    "F4   XXX   RESERVED\r\n"
    "F5   XXX   File Size In Bytes\r\n"
    "F6   XXX   Show Virtual File Size\r\n"
    "F7   XXX   Hardware Underline On Printer\r\n"
    "F8   XXX   Automatic Reset Page Number\r\n"
    "F9   XXX   Display Lines To Go\r\n"
    "F10  XXX   Structure Mode\r\n"
    "F11  XXX   Margin Priority\r\n"
    "\nRETURN     For More Flags\r\n\r\n\nPush The Key To Change The Flag\r\n\n$";

// Twelve lines, flags 47 to 58. RETURN leads back to the menu from here, so a page added behind
// this one needs the trailers changed too.
constexpr std::string_view page_5 =
    "F0   XXX   Cursor Slow Blink\r\n"
    "F1   XXX   Cursor Blink\r\n"
    "F2   XXX   Cursor Block\r\n"
    "F3   XXX   Start In Command Mode\r\n"
    "F4   XXX   Underline Blanks\r\n"
    "F5   XXX   Save CTRL-Z After File\r\n"
    "F6   XXX   Macro Displays Filename When Started\r\n"
    "F7   XXX   Macro Turns Off Display When Started\r\n"
    "F8   XXX   Query On FILE When File Already Exists\r\n"
    "F9   XXX   Use TAB Key for Tab Stops\r\n"
    "F10  XXX   Hardware Boldface\r\n"
    "F11  XXX   Software Boldface\r\n"
    "\nRETURN     Return To Flag Menu\r\n\r\n\nPush The Key To Change The Flag\r\n\n$";

// Each page's flag lines are its first `count` lines, each with its state at the shared column.
constexpr bool flag_lines_fit(const FlagPage& page) {
  std::size_t line = 0;
  for (std::uint8_t k = 0; k < page.count; ++k) {
    if (page.text.substr(line + state_column, 3) != "XXX") return false;
    const std::size_t lf = page.text.find('\n', line);
    if (lf == std::string_view::npos) return false;
    line = lf + 1;
  }
  // Catches a count that is too small, since another flag line would stand here. A count that is
  // too large fails in the loop, where the trailer has no "XXX" at the state column.
  return page.text.substr(line, 7) == "\nRETURN";
}

constexpr std::array<FlagPage, 5> pages = {{
    {page_1, 10},
    {page_2, 13},
    {page_3, 12},
    {page_4, 12},
    {page_5, 12},
}};

constexpr bool pages_fit() {
  std::size_t flags = 0;
  for (const FlagPage& page : pages) {
    if (!flag_lines_fit(page)) return false;
    flags += page.count;
  }
  // 10 + 13 + 12 + 12 + 12 makes 59, which must be the number of flags the block shows.
  return flags == shown_flags;
}
static_assert(pages_fit());

}  // namespace

// The constexpr array above serves the compile-time checks; this copy is the one other sources
// link to through the header's extern declaration.
const std::array<FlagPage, 5> flag_pages = pages;

}  // namespace qv::flags
