#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The output strings of a host terminal by terminfo name, unformatted ("\x1b[%i%p1%d;%p2%dH").
struct CapabilityTable {
  std::map<std::string, std::string, std::less<>> strings;
  bool wraps_at_margin = true;  // am: writing the last column may move the cursor on
  bool delays_wrap = true;      // xenl: ... but only at the next character
  // An unknown terminal gets xterm's strings for everything it lacks; a known one only for what
  // painting cannot do without (a known terminal without smcup has no alternate screen, and
  // sending xterm's would put garbage on it).
  bool known = true;
  // The entry's names, its aliases, as the database lists them (without the description that
  // ends the list); empty for a terminal the database does not know.
  std::vector<std::string> names;
};

// The strings the translating backend sends, resolved once.
enum class Cap : std::uint8_t {
  cup,    // cursor address (row, column)
  clear,  // clear the screen, cursor home
  el,     // erase to end of line
  ed,     // erase to end of screen
  home,   // cursor to the top left
  smso,
  rmso,
  rev,
  sgr0,
  civis,
  cnorm,
  smcup,
  rmcup,
  smkx,
  rmkx,
  smacs,
  rmacs,
  acsc,
  enacs,
  bel,
  cr,
  cud1,
  cub1,
  cuf,  // cursor right (n)
  ech,  // erase n characters
};
inline constexpr std::size_t cap_count = static_cast<std::size_t>(Cap::ech) + 1;

// A host terminal's capabilities, from ncurses' terminal database or from a given table.
class TerminfoCaps {
 public:
  // setupterm() for the name; a name the database does not know gives xterm's strings. The
  // process's current terminal (ncurses' cur_term) is left as it was. Nothing, with the reason
  // in `error`, when the terminal library cannot be loaded.
  static std::optional<TerminfoCaps> from_terminfo(const std::string& term_name,
                                                   std::string& error);
  explicit TerminfoCaps(CapabilityTable table);

  bool known() const { return table_.known; }
  const std::vector<std::string>& names() const { return table_.names; }
  bool wraps_at_margin() const { return table_.wraps_at_margin; }
  bool delays_wrap() const { return table_.delays_wrap; }

  // The terminal's own string, unformatted; nothing when it has none. Key strings too, so this
  // serves as the key decoder's lookup.
  std::optional<std::string> own(std::string_view capname) const;

  // What to send, padding removed; empty when the terminal has no such string and no fallback
  // applies. Parameterised strings come formatted through the functions below.
  const std::string& str(Cap cap) const { return resolved_[static_cast<std::size_t>(cap)]; }
  bool has(Cap cap) const { return !str(cap).empty(); }

  // Rows and columns from 1.
  std::string cup(int row, int column) const;
  std::string cuf(int count) const;  // empty when the terminal has no cuf
  std::string ech(int count) const;  // empty when the terminal has no ech

  // Reverse video as a pair: standout where it is reverse video, else rev with sgr0 to end it
  // (which also ends the alternate character set: reverse_off_resets()).
  const std::string& reverse_on() const { return reverse_on_; }
  const std::string& reverse_off() const { return reverse_off_; }
  bool reverse_off_resets() const { return reverse_off_resets_; }

  // The character the terminal shows in alternate-character-set mode for a VT100 line-drawing
  // name ('q' horizontal line, 'l' upper-left corner, '0' block ...); nothing when acsc lacks it
  // or there is no smacs.
  std::optional<char> acs(char name) const;

 private:
  void resolve();

  CapabilityTable table_;
  std::array<std::string, cap_count> resolved_{};
  std::string reverse_on_;
  std::string reverse_off_;
  bool reverse_off_resets_ = false;
  std::array<char, 128> acs_{};
};

// Drops terminfo delay padding ("$<5>", "$<2*/>") from a string.
std::string strip_padding(std::string_view text);

}  // namespace qv
