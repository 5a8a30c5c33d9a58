#include "platform/terminal/host_key_tables.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/device/key_codes.h"

namespace qv {

namespace {

using namespace std::string_view_literals;

using key::del;
using key::down;
using key::enter;
using key::esc;
using key::f;
using key::help;
using key::home;
using key::ichr;
using key::insline;
using key::left;
using key::right;
using key::shifted;
using key::up;
constexpr std::uint8_t s_f(int n) {
  return shifted(f(n));
}

// One key of the host keyboard: its name for the user, the terminfo capability that holds what the
// terminal sends for it, the program's code, and the sequences known to come from it when the
// terminal says nothing (xterm's first, then other terminals').
struct HostKeySpec {
  std::string_view host_key;
  std::string_view capname;
  std::uint8_t code;
  std::array<std::string_view, 4> sequences;
};

// Backspace is the program's DELETE whichever byte the keyboard uses for it; it comes first so
// that no terminal string can take 0x08 or 0x7F for another key.
constexpr HostKeySpec backspace = {"Backspace", "kbs", del, {"\x7f", "\b"}};

// PC keys. PC keyboards have no F0, HELP, ICHR, INSLINE or BREAK keys: Page Up, Page Down, Insert,
// Ctrl-Insert and End stand in (Shift-Insert is the terminals' paste, hence Ctrl for the line
// keys). rxvt's shifted F1 and F2 are F11 and F12 themselves, so only the Alt forms reach them.
constexpr HostKeySpec pc_keys[] = {
    {"F1", "kf1", f(1), {"\033OP", "\033[11~", "\033[[A"}},
    {"F2", "kf2", f(2), {"\033OQ", "\033[12~", "\033[[B"}},
    {"F3", "kf3", f(3), {"\033OR", "\033[13~", "\033[[C"}},
    {"F4", "kf4", f(4), {"\033OS", "\033[14~", "\033[[D"}},
    {"F5", "kf5", f(5), {"\033[15~", "\033[[E"}},
    {"F6", "kf6", f(6), {"\033[17~"}},
    {"F7", "kf7", f(7), {"\033[18~"}},
    {"F8", "kf8", f(8), {"\033[19~"}},
    {"F9", "kf9", f(9), {"\033[20~"}},
    {"F10", "kf10", f(10), {"\033[21~"}},
    {"F11", "kf11", f(11), {"\033[23~"}},
    {"F12", "kf12", f(12), {"\033[24~"}},
    // xterm, then Konsole; 25~ to 34~ are rxvt's (and xterm's VT220 keyboard's) Shift-F3 up.
    {"Shift-F1", "kf13", s_f(1), {"\033[1;2P", "\033O2P"}},
    {"Shift-F2", "kf14", s_f(2), {"\033[1;2Q", "\033O2Q"}},
    {"Shift-F3", "kf15", s_f(3), {"\033[1;2R", "\033O2R", "\033[25~"}},
    {"Shift-F4", "kf16", s_f(4), {"\033[1;2S", "\033O2S", "\033[26~"}},
    {"Shift-F5", "kf17", s_f(5), {"\033[15;2~", "\033[28~"}},
    {"Shift-F6", "kf18", s_f(6), {"\033[17;2~", "\033[29~"}},
    {"Shift-F7", "kf19", s_f(7), {"\033[18;2~", "\033[31~"}},
    {"Shift-F8", "kf20", s_f(8), {"\033[19;2~", "\033[32~"}},
    {"Shift-F9", "kf21", s_f(9), {"\033[20;2~", "\033[33~"}},
    {"Shift-F10", "kf22", s_f(10), {"\033[21;2~", "\033[34~"}},
    {"Shift-F11", "kf23", s_f(11), {"\033[23;2~"}},
    {"Shift-F12", "kf24", s_f(12), {"\033[24;2~"}},
    {"Page Up", "kpp", f(0), {"\033[5~"}},
    {"Shift-Page Up", "kPRV", s_f(0), {"\033[5;2~"}},
    {"Page Down", "knp", help, {"\033[6~"}},
    {"Shift-Page Down", "kNXT", shifted(help), {"\033[6;2~"}},
    {"Insert", "kich1", ichr, {"\033[2~"}},
    {"Delete", "kdch1", key::dchr, {"\033[3~"}},
    {"Ctrl-Insert", "kIC5", insline, {"\033[2;5~"}},
    {"Ctrl-Delete", "kDC5", key::delline, {"\033[3;5~"}},
    {"Up", "kcuu1", up, {"\033[A", "\033OA"}},
    {"Down", "kcud1", down, {"\033[B", "\033OB"}},
    {"Right", "kcuf1", right, {"\033[C", "\033OC"}},
    {"Left", "kcub1", left, {"\033[D", "\033OD"}},
    // xterm, then rxvt.
    {"Shift-Up", "kri", shifted(up), {"\033[1;2A", "\033[a"}},
    {"Shift-Down", "kind", shifted(down), {"\033[1;2B", "\033[b"}},
    {"Shift-Right", "kRIT", shifted(right), {"\033[1;2C", "\033[c"}},
    {"Shift-Left", "kLFT", shifted(left), {"\033[1;2D", "\033[d"}},
    // xterm in both cursor modes, the Linux console, screen and tmux, rxvt.
    {"Home", "khome", home, {"\033[H", "\033OH", "\033[1~", "\033[7~"}},
    {"Shift-Home", "kHOM", shifted(home), {"\033[1;2H"}},
    {"End", "kend", key::brk, {"\033[F", "\033OF", "\033[4~", "\033[8~"}},
    {"Shift-End", "kEND", shifted(key::brk), {"\033[1;2F"}},
    // The keypad in application mode; with NumLock off xterm sends its 5 as CSI E.
    {"Keypad Enter", "kent", enter, {"\033OM"}},
    {"Keypad -", "", key::keypad_minus, {"\033Om"}},
    {"Keypad .", "", key::keypad_point, {"\033On"}},
    {"Keypad 0", "", key::keypad(0), {"\033Op"}},
    {"Keypad 1", "kc1", key::keypad(1), {"\033Oq"}},
    {"Keypad 2", "", key::keypad(2), {"\033Or"}},
    {"Keypad 3", "kc3", key::keypad(3), {"\033Os"}},
    {"Keypad 4", "", key::keypad(4), {"\033Ot"}},
    {"Keypad 5", "kb2", key::keypad(5), {"\033Ou", "\033[E", "\033OE"}},
    {"Keypad 6", "", key::keypad(6), {"\033Ov"}},
    {"Keypad 7", "ka1", key::keypad(7), {"\033Ow"}},
    {"Keypad 8", "", key::keypad(8), {"\033Ox"}},
    {"Keypad 9", "ka3", key::keypad(9), {"\033Oy"}},
    {"Keypad +", "", '+', {"\033Ok"}},
    {"Keypad *", "", '*', {"\033Oj"}},
    {"Keypad /", "", '/', {"\033Oo"}},
    {"Keypad ,", "", ',', {"\033Ol"}},
};

// The second way to every function key, for terminals that keep some F-keys for themselves: Alt
// and a letter is F0 to F12, Alt-Shift and the letter S-F0 to S-F12. The terminal sends ESC and
// the letter at once; an ESC typed alone is settled by the timeout before the next key comes. The
// letters avoid the hexadecimal digits, so that an ESC and a digit run together by a slow link
// still enter a byte in hexadecimal; and "o" and "p", whose capitals introduce SS3 and DCS.
constexpr std::string_view alt_letters = "ghijklmnqrstu";

// HELP and S-HELP have Alt letters of their own, after the H19's ESC v: the terminals that keep
// Shift-Page Up and Down for their scroll-back never send S-HELP otherwise.
constexpr char help_letter = 'v';
// The host's own key for a screenshot while the program runs; no key of the program.
constexpr char screenshot_letter = 'w';

// A real H19 keyboard. Its three colour keys follow F5 as terminfo numbers them; the keypad sends
// its own codes only in alternate keypad mode. A break arrives as a NUL byte on a raw tty.
constexpr HostKeySpec h19_keys[] = {
    {"F1", "", f(1), {"\033S"}},
    {"F2", "", f(2), {"\033T"}},
    {"F3", "", f(3), {"\033U"}},
    {"F4", "", f(4), {"\033V"}},
    {"F5", "", f(5), {"\033W"}},
    {"Blue", "", f(6), {"\033P"}},
    {"Red", "", f(7), {"\033Q"}},
    {"Gray", "", f(8), {"\033R"}},
    {"Up", "", up, {"\033A"}},
    {"Down", "", down, {"\033B"}},
    {"Right", "", right, {"\033C"}},
    {"Left", "", left, {"\033D"}},
    {"HOME", "", home, {"\033H"}},
    // ESC O is what IC sends while the terminal is already in insert mode.
    {"IC", "", ichr, {"\033@", "\033O"}},
    {"DC", "", key::dchr, {"\033N"}},
    {"IL", "", insline, {"\033L"}},
    {"DL", "", key::delline, {"\033M"}},
    {"Keypad 0", "", key::keypad(0), {"\033?p"}},
    {"Keypad 1", "", key::keypad(1), {"\033?q"}},
    {"Keypad 2", "", key::keypad(2), {"\033?r"}},
    {"Keypad 3", "", key::keypad(3), {"\033?s"}},
    {"Keypad 4", "", key::keypad(4), {"\033?t"}},
    {"Keypad 5", "", key::keypad(5), {"\033?u"}},
    {"Keypad 6", "", key::keypad(6), {"\033?v"}},
    {"Keypad 7", "", key::keypad(7), {"\033?w"}},
    {"Keypad 8", "", key::keypad(8), {"\033?x"}},
    {"Keypad 9", "", key::keypad(9), {"\033?y"}},
    {"Keypad .", "", key::keypad_point, {"\033?n"}},
    {"ENTER", "", enter, {"\033?M"}},
};

constexpr HostKeySpec h19_control_keys[] = {
    {"BACKSPACE", "", del, {"\b"}},
    {"DELETE", "", del, {"\x7f"}},
    {"BREAK", "", key::brk, {"\0"sv}},
};

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

void add_fallbacks(KeyMap& map, const HostKeySpec& key) {
  for (const std::string_view sequence : key.sequences) {
    if (!sequence.empty()) map.add(sequence, key.code);
  }
}

void add_capability(KeyMap& map, const CapabilityLookup& lookup, const HostKeySpec& key) {
  if (!lookup || key.capname.empty()) return;
  if (const auto sequence = lookup(key.capname)) map.add(*sequence, key.code);
}

template <typename Rows>
void add_help_rows(std::vector<KeyHelpRow>& rows, const Rows& keys) {
  for (const HostKeySpec& key : keys) rows.push_back({std::string(key.host_key), key.code, false});
}

}  // namespace

KeyMap pc_key_map(const CapabilityLookup& lookup) {
  KeyMap map(HostKeyboard::Pc);
  add_fallbacks(map, backspace);
  add_capability(map, lookup, backspace);
  for (const HostKeySpec& key : pc_keys) add_capability(map, lookup, key);
  for (const HostKeySpec& key : pc_keys) add_fallbacks(map, key);
  for (std::size_t n = 0; n < alt_letters.size(); ++n) {
    const char letter = alt_letters[n];
    map.add(std::string{static_cast<char>(esc), letter}, f(static_cast<int>(n)));
    map.add(std::string{static_cast<char>(esc), upper(letter)}, s_f(static_cast<int>(n)));
  }
  map.add(std::string{static_cast<char>(esc), help_letter}, help);
  map.add(std::string{static_cast<char>(esc), upper(help_letter)}, shifted(help));
  map.add_screenshot_key(std::string{static_cast<char>(esc), screenshot_letter});
  // Alt-? for the map, and Alt-/ for whoever leaves out the Shift.
  map.add_map_key("\033?");
  map.add_map_key("\033/");
  return map;
}

// An H19 keyboard has no keys for F0, F6 to F12 beyond its colour keys, or HELP: ESC and a
// lower-case letter reach them, as Alt and the letter does on a PC. Its own keys send ESC and
// capitals, so none is taken (and S-HELP has no letter there: ESC V is its F4).

KeyMap h19_key_map() {
  KeyMap map(HostKeyboard::H19);
  for (const HostKeySpec& key : h19_control_keys) add_fallbacks(map, key);
  for (const HostKeySpec& key : h19_keys) add_fallbacks(map, key);
  for (std::size_t n = 0; n < alt_letters.size(); ++n) {
    map.add(std::string{static_cast<char>(esc), alt_letters[n]}, f(static_cast<int>(n)));
  }
  map.add(std::string{static_cast<char>(esc), help_letter}, help);
  map.add_screenshot_key(std::string{static_cast<char>(esc), screenshot_letter});
  return map;
}

std::vector<KeyHelpRow> key_map_help_rows(HostKeyboard keyboard) {
  std::vector<KeyHelpRow> rows;
  if (keyboard == HostKeyboard::H19) {
    add_help_rows(rows, h19_keys);
    add_help_rows(rows, h19_control_keys);
    for (std::size_t n = 0; n < alt_letters.size(); ++n) {
      rows.push_back({std::string("ESC ") + alt_letters[n], f(static_cast<int>(n)), false});
    }
    rows.push_back({std::string("ESC ") + help_letter, help, false});
    rows.push_back({"RETURN", 0x0D, false});
    rows.push_back({"ESC (alone)", esc, false});
    rows.push_back({"Ctrl-C", 0, true});
    return rows;
  }
  add_help_rows(rows, pc_keys);
  rows.push_back({std::string(backspace.host_key), del, false});
  rows.push_back({"Enter", 0x0D, false});
  rows.push_back({"Esc (alone)", esc, false});
  rows.push_back({"Ctrl-C", 0, true});
  for (std::size_t n = 0; n < alt_letters.size(); ++n) {
    rows.push_back({std::string("Alt-") + alt_letters[n], f(static_cast<int>(n)), false});
  }
  for (std::size_t n = 0; n < alt_letters.size(); ++n) {
    rows.push_back({std::string("Alt-Shift-") + alt_letters[n], s_f(static_cast<int>(n)), false});
  }
  rows.push_back({std::string("Alt-") + help_letter, help, false});
  rows.push_back({std::string("Alt-Shift-") + help_letter, shifted(help), false});
  return rows;
}

std::vector<std::string> pc_key_map_screen(
    const std::function<std::string(std::uint8_t)>& name_of) {
  const auto name = [&name_of](std::uint8_t code) {
    std::string text = name_of(code);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  const auto span = [&name](std::uint8_t first, std::uint8_t last) {
    return name(first) + " to " + name(last);
  };
  // Two keys to a line, each a host key and what the program gets, 40 columns apart.
  const auto line = [](const std::string& left_key, const std::string& left_code,
                       const std::string& right_key, const std::string& right_code) {
    const auto half = [](const std::string& host, const std::string& code) {
      std::string text = " " + host;
      text.resize(std::max<std::size_t>(text.size() + 1, 20), ' ');
      text += code;
      text.resize(std::max<std::size_t>(text.size(), 40), ' ');
      return text;
    };
    std::string text = half(left_key, left_code) + half(right_key, right_code);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  std::string alt_first;
  std::string alt_second;
  for (std::size_t n = 0; n < alt_letters.size(); ++n) {
    std::string& letters = n < 7 ? alt_first : alt_second;
    letters +=
        letters.empty() ? std::string("Alt-") + alt_letters[n] : std::string(" ") + alt_letters[n];
  }
  return {
      "                    Keys of a PC keyboard, and what the program gets",
      "",
      line("F1 to F12", span(f(1), f(12)), "Shift-F1 to F12", span(s_f(1), s_f(12))),
      line("Page Up", name(f(0)), "Shift-Page Up", name(s_f(0))),
      line("Page Down", name(help), "Shift-Page Down", name(shifted(help))),
      line("Insert", name(ichr), "Delete", name(key::dchr)),
      line("Ctrl-Insert", name(insline), "Ctrl-Delete", name(key::delline)),
      line("Up, Down", name(up) + ", " + name(down), "Shift-Up, Down",
           name(shifted(up)) + ", " + name(shifted(down))),
      line("Right, Left", name(right) + ", " + name(left), "Shift-Right, Left",
           name(shifted(right)) + ", " + name(shifted(left))),
      line("Home", name(home), "Shift-Home", name(shifted(home))),
      line("End", name(key::brk), "Shift-End", name(shifted(key::brk))),
      line("Backspace", name(del), "Enter", "RETURN"),
      line("Esc alone", name(esc), "Ctrl-C", "break (cancel)"),
      line("Keypad Enter", name(enter), "Keypad - and .",
           name(key::keypad_minus) + ", " + name(key::keypad_point)),
      line("Keypad 0 to 9", span(key::keypad(0), key::keypad(9)),
           std::string("Alt-") + screenshot_letter, "screenshot file"),
      line(alt_first, span(f(0), f(6)), alt_second, span(f(7), f(12))),
      line("Alt-Shift-g to u", span(s_f(0), s_f(12)),
           std::string("Alt-") + help_letter + ", Alt-Shift-" + help_letter,
           name(help) + ", " + name(shifted(help))),
      "",
      " The keypad keys need the application keypad (NumLock off on some terminals).",
      " The Alt letters are a second way to the function keys; qvconfig --help-keys",
      " lists every key.",
      "",
      "                       Any key goes back to the screen.",
  };
}

std::vector<HostOwnKeyRow> host_own_key_rows(HostKeyboard keyboard) {
  const std::string prefix = keyboard == HostKeyboard::H19 ? "ESC " : "Alt-";
  return {{prefix + screenshot_letter, "a screenshot now (with --screenshot)"}};
}

std::vector<std::string> key_map_help_lines(
    HostKeyboard keyboard, const std::function<std::string(std::uint8_t)>& name_of) {
  constexpr std::size_t host_column = 18;
  std::vector<std::string> lines;
  for (const KeyHelpRow& row : key_map_help_rows(keyboard)) {
    std::string line = "  " + row.host_key;
    line.resize(std::max(line.size() + 1, host_column), ' ');
    std::string name = row.is_break ? std::string("break (cancel)") : name_of(row.code);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    lines.push_back(line + name);
  }
  return lines;
}

}  // namespace qv
