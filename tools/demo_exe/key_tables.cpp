/*
 * Holds the delivered key bindings and turns them into the bytes of variable areas 1 to 4. There
 * are four tables: one for the command line, one for the text screen, and one for each of these
 * after ESC. A key may mean something different in each; Home, for example, is go on the command
 * line, to_command_line on the text screen and window_top after ESC there. The _area functions
 * pass their table to key_table, which writes all four in the same format.
 */
#include <cstdint>
#include <span>

#include "demo_exe/edat_contents.h"
#include "platform/device/key_codes.h"

namespace qv::demo {
namespace {

// The word processor's own numbers of its screen-editing functions, which have no command
// name; they lie below the numbers of the named commands.
namespace screen {
// The numbers of this group run from 257 (0x0101) to 291 (0x0123), so their high byte in a table
// is 01.
constexpr std::uint16_t char_left = 257;
constexpr std::uint16_t char_right = 258;
constexpr std::uint16_t word_left = 259;
constexpr std::uint16_t word_right = 260;
constexpr std::uint16_t line_start = 261;
constexpr std::uint16_t line_end = 262;
constexpr std::uint16_t line_up = 263;
constexpr std::uint16_t line_down = 264;
constexpr std::uint16_t page_up = 265;
// Bound to shifted Down alone, while page_up has Ctrl-R besides shifted Up; Ctrl-C is not
// available as a second key.
constexpr std::uint16_t page_down = 266;
constexpr std::uint16_t file_start = 267;
// Reached through ESC Down and no other binding, whereas file_start has both Ctrl-Q and ESC Up.
constexpr std::uint16_t file_end = 268;
constexpr std::uint16_t window_top = 269;
constexpr std::uint16_t window_bottom = 270;
constexpr std::uint16_t scroll_up = 271;
constexpr std::uint16_t scroll_down = 272;
constexpr std::uint16_t insert_char = 273;
constexpr std::uint16_t delete_char = 274;
constexpr std::uint16_t delete_left = 275;
constexpr std::uint16_t delete_word = 276;
// Bound in the ESC table alone, to the key that deletes a single character to the left without
// ESC.
constexpr std::uint16_t delete_word_left = 277;
constexpr std::uint16_t delete_to_line_end = 278;
constexpr std::uint16_t insert_line = 279;
constexpr std::uint16_t delete_line = 280;
constexpr std::uint16_t undelete_line = 281;
constexpr std::uint16_t split_line = 282;
constexpr std::uint16_t join_lines = 283;
constexpr std::uint16_t tab_right = 284;
constexpr std::uint16_t tab_left = 285;
constexpr std::uint16_t new_line = 286;
constexpr std::uint16_t insert_mode = 287;
constexpr std::uint16_t insert_control = 288;
constexpr std::uint16_t flip_case = 289;
constexpr std::uint16_t centre_line = 290;
// Home on the text screen; after ESC the same key gives window_top instead.
constexpr std::uint16_t to_command_line = 291;
constexpr std::uint16_t repeat_search = 292;
}  // namespace screen

// Named commands bound to keys, by their numbers in the command table.
namespace command {
// The list is not in numerical order throughout: dispvar, 1473, stands near the end. The show
// commands lie far above the others, and 54785 (0xD601) needs all 16 bits unsigned, so these
// numbers must not pass through a signed 16-bit type.
constexpr std::uint16_t up = 1281, down = 1282, go = 1283, gocol = 1284, mark = 1290, quit = 1301,
                        del = 1302, version = 1324, split1 = 1331, split = 1332,
                        switch_screen = 1333, file = 1340, read = 1341, get = 1342, save = 1343,
                        fn = 1344, dir = 1345, erase = 1347, sort = 1370, remove = 1380,
                        create = 1381, left = 1390, l = 1420, c = 1423, format = 1430,
                        para_format = 1437, macro = 1460, exit = 1465, suspend = 1475, abort = 1476,
                        tab = 1495, minus_del = 1496, empty = 1502, repeat = 1506, print = 1540,
                        start_page = 1575, end_page = 1576, print_next_page = 1584,
                        find_page = 1586, find_next_page = 1587, dispvar = 1473, showf = 54785,
                        showp = 54786, showh = 54787, show = 54788;
}  // namespace command

// The form of a binding in the source, not its layout in EDAT. The compiler may put a padding byte
// between the two fields to align the word, so key_table writes them one by one instead of copying
// the struct.
struct KeyEntry {
  // One byte in the table as well. The braces of the tables make a constant above 255 a compile
  // error instead of cutting it off.
  std::uint8_t key;
  // Takes a number from either group above. screen_keys mixes the two, esc_screen_keys uses screen
  // numbers alone, and both command-line tables use named commands alone.
  std::uint16_t command;
};

// Keys of the command line. F9 is left free for the user.
constexpr KeyEntry command_keys[] = {
    {key::null, command::mark},
    {key::ctrl('A'), command::go},
    {key::ctrl('B'), command::l},
    {key::ctrl('D'), command::del},
    {key::ctrl('E'), command::erase},
    {key::ctrl('F'), command::file},
    {key::ctrl('G'), command::get},
    {key::ctrl('K'), command::minus_del},
    {key::ctrl('L'), command::c},
    {key::ctrl('N'), command::print_next_page},
    {key::ctrl('P'), command::print},
    {key::ctrl('Q'), command::quit},
    {key::ctrl('R'), command::read},
    {key::ctrl('S'), command::save},
    {key::ctrl('T'), command::tab},
    {key::ctrl('U'), command::up},
    {key::ctrl('W'), command::switch_screen},
    {key::ctrl('X'), command::exit},
    {key::ctrl('Y'), command::repeat},
    {key::enter, command::split},
    {key::help, command::show},
    {key::f(0), command::file},
    {key::f(1), command::save},
    {key::f(2), command::read},
    {key::f(3), command::get},
    {key::f(4), command::dir},
    {key::f(5), command::format},
    {key::f(6), command::sort},
    {key::f(7), command::print},
    {key::f(8), command::split},
    {key::f(10), command::macro},
    {key::f(11), command::version},
    {key::f(12), command::quit},
    {key::ichr, command::create},
    {key::dchr, command::remove},
    {key::insline, command::empty},
    {key::delline, command::del},
    {key::up, command::up},
    {key::down, command::down},
    {key::right, command::gocol},
    {key::left, command::left},
    {key::home, command::go},
    {key::brk, command::abort},
    {key::shifted(key::f(0)), command::showf},
    {key::shifted(key::f(1)), command::showp},
    {key::shifted(key::f(2)), command::showh},
    {key::shifted(key::up), command::find_page},
    {key::shifted(key::down), command::find_next_page},
    {key::shifted(key::home), command::start_page},
    {key::shifted(key::brk), command::suspend},
    {key::shifted(key::help), command::dispvar},
};

// Keys of the text screen. Ctrl-C never arrives as a key, so it is not bound.
constexpr KeyEntry screen_keys[] = {
    {key::null, command::mark},
    {key::ctrl('A'), screen::word_left},
    {key::ctrl('B'), command::para_format},
    {key::ctrl('D'), screen::char_right},
    {key::ctrl('E'), screen::line_up},
    {key::ctrl('F'), screen::word_right},
    {key::ctrl('G'), screen::delete_char},
    {key::ctrl('H'), screen::delete_left},
    {key::ctrl('K'), screen::delete_to_line_end},
    {key::ctrl('L'), screen::repeat_search},
    {key::ctrl('N'), screen::split_line},
    {key::ctrl('O'), screen::insert_mode},
    {key::ctrl('P'), screen::insert_control},
    {key::ctrl('Q'), screen::file_start},
    {key::ctrl('R'), screen::page_up},
    {key::ctrl('S'), screen::char_left},
    {key::ctrl('T'), screen::delete_word},
    {key::ctrl('U'), screen::undelete_line},
    {key::ctrl('V'), screen::flip_case},
    {key::ctrl('W'), screen::scroll_up},
    {key::ctrl('X'), screen::line_down},
    {key::ctrl('Y'), screen::delete_line},
    {key::ctrl('Z'), screen::scroll_down},
    {0x1C, screen::window_top},
    {0x1D, screen::window_bottom},
    {0x1E, screen::centre_line},
    {0x1F, screen::join_lines},
    {key::del, screen::delete_left},
    {key::enter, screen::new_line},
    {key::help, command::show},
    {key::shifted(key::help), command::dispvar},
    {key::f(0), command::file},
    {key::f(1), command::save},
    {key::f(2), command::read},
    {key::f(3), command::get},
    {key::f(4), command::dir},
    {key::f(5), command::format},
    {key::f(6), command::sort},
    {key::f(7), command::print},
    {key::f(8), command::split},
    {key::f(9), command::switch_screen},
    {key::f(10), command::macro},
    {key::f(11), command::fn},
    {key::f(12), command::quit},
    {key::shifted(key::f(0)), command::showf},
    {key::shifted(key::f(1)), command::showp},
    {key::shifted(key::f(2)), command::showh},
    {key::shifted(key::f(3)), command::split1},
    {key::ichr, screen::insert_char},
    {key::dchr, screen::delete_char},
    {key::insline, screen::insert_line},
    {key::delline, screen::delete_line},
    {key::up, screen::line_up},
    {key::down, screen::line_down},
    {key::right, screen::char_right},
    {key::left, screen::char_left},
    {key::home, screen::to_command_line},
    {key::brk, command::abort},
    {key::shifted(key::up), screen::page_up},
    {key::shifted(key::down), screen::page_down},
    {key::shifted(key::right), screen::line_end},
    {key::shifted(key::left), screen::line_start},
    {key::shifted(key::home), screen::tab_left},
    {key::shifted(key::brk), screen::tab_right},
};

// Keys that follow ESC on the text screen: the longer moves and deletions.
constexpr KeyEntry esc_screen_keys[] = {
    {key::up, screen::file_start},
    {key::down, screen::file_end},
    {key::left, screen::line_start},
    {key::right, screen::line_end},
    {key::home, screen::window_top},
    {key::ichr, screen::insert_control},
    {key::dchr, screen::delete_word},
    {key::insline, screen::split_line},
    {key::delline, screen::delete_to_line_end},
    {key::brk, screen::undelete_line},
    {key::del, screen::delete_word_left},
};

// Keys that follow ESC on the command line.
constexpr KeyEntry esc_command_keys[] = {
    {key::up, command::start_page}, {key::down, command::end_page}, {key::home, command::go},
    {key::brk, command::abort},     {key::f(0), command::fn},       {key::help, command::showf},
};

// The entries, then the key code 0 that ends the table.
Bytes key_table(std::span<const KeyEntry> entries) {
  // The entries keep their source order; nothing here sorts them or looks for a key listed twice.
  // An empty list would give just the closing 0.
  Bytes area;
  for (const KeyEntry& entry : entries) {
    area.push_back(entry.key);
    // The low byte goes first, as put_word does elsewhere. The entry {0x1C, screen::window_top}
    // has command 269, or 0x010D, and becomes the bytes 1C 0D 01.
    area.push_back(static_cast<std::uint8_t>(entry.command & 0xFF));
    area.push_back(static_cast<std::uint8_t>(entry.command >> 8));
  }
  // The end mark is a single byte, not a whole entry, so n entries take 3n + 1 bytes. The 0xFF
  // behind the area is not part of this; write_region adds it.
  area.push_back(0x00);
  return area;
}

}  // namespace

// 51 entries, so 154 bytes. The length comes from the array itself, and make_edat sizes the region
// from the result, so a new binding needs no count changed. It does move every later area up by 3
// bytes and, with the default edat_index, takes 3 bytes from the room left behind the region in
// the tail.
Bytes command_keys_area() {
  return key_table(command_keys);
}
// 64 entries, so 193 bytes, the longest of the four key tables.
Bytes screen_keys_area() {
  return key_table(screen_keys);
}
// 11 entries, so 34 bytes. The keys are stored without any trace of the ESC before them; what sets
// this table apart from screen_keys is its area number, 3 instead of 2.
Bytes esc_screen_keys_area() {
  return key_table(esc_screen_keys);
}
// 6 entries, so 19 bytes, stored as area 4. The text screen's ESC table comes before this one,
// while for the plain keys the command line comes first, so the two pairs are in opposite order.
Bytes esc_command_keys_area() {
  return key_table(esc_command_keys);
}

}  // namespace qv::demo
