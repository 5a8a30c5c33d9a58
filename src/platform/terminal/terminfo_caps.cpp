/*
 * Turns a terminal's terminfo entry into the strings a painter sends. from_terminfo() reads the
 * entry into a CapabilityTable through the terminal library, and the constructor hands that table
 * to resolve(), which settles one final string per capability, the pair for reverse video and the
 * map of line-drawing characters. own() reads the raw table, so it still tells what the entry
 * itself holds from what was filled in. cup(), cuf() and ech() format the resolved patterns when
 * called and need the library again then.
 */
#include "platform/terminal/terminfo_caps.h"

#include <unistd.h>

#include <cstdint>
#include <utility>

#include "platform/terminal/terminfo_library.h"

namespace qv {
namespace {

// One row of the fallback table. resolve() looks for the name in the entry first and takes the
// xterm value only if the terminal is unknown or the capability is essential; otherwise a missing
// capability resolves to an empty string.
struct CapName {
  Cap cap;
  const char* name;
  const char* xterm;  // xterm's value
  bool essential;     // painting cannot do without it, so even a known terminal falls back
};

// In the order of Cap.
constexpr std::array<CapName, cap_count> kCapNames{{
    {Cap::cup, "cup", "\x1b[%i%p1%d;%p2%dH", true},
    {Cap::clear, "clear", "\x1b[H\x1b[2J", true},
    {Cap::el, "el", "\x1b[K", true},
    {Cap::ed, "ed", "\x1b[J", true},
    {Cap::home, "home", "\x1b[H", false},
    {Cap::smso, "smso", "\x1b[7m", false},
    {Cap::rmso, "rmso", "\x1b[27m", false},
    {Cap::rev, "rev", "\x1b[7m", false},
    {Cap::sgr0, "sgr0", "\x1b(B\x1b[m", false},
    {Cap::civis, "civis", "\x1b[?25l", false},
    {Cap::cnorm, "cnorm", "\x1b[?12l\x1b[?25h", false},
    {Cap::smcup, "smcup", "\x1b[?1049h\x1b[22;0;0t", false},
    {Cap::rmcup, "rmcup", "\x1b[?1049l\x1b[23;0;0t", false},
    {Cap::smkx, "smkx", "\x1b[?1h\x1b=", false},
    {Cap::rmkx, "rmkx", "\x1b[?1l\x1b>", false},
    {Cap::smacs, "smacs", "\x1b(0", false},
    {Cap::rmacs, "rmacs", "\x1b(B", false},
    {Cap::acsc, "acsc", "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", false},
    {Cap::enacs, "enacs", "", false},
    {Cap::bel, "bel", "\x07", true},
    {Cap::cr, "cr", "\r", false},
    {Cap::cud1, "cud1", "\n", false},
    {Cap::cub1, "cub1", "\b", false},
    {Cap::cuf, "cuf", "\x1b[%p1%dC", false},
    {Cap::ech, "ech", "\x1b[%p1%dX", false},
}};

// Key strings that are extensions to the standard names (the shifted and modified editing keys);
// the key decoder reads them through own().
constexpr std::array<const char*, 10> kExtendedBases{"kUP",  "kDN", "kRIT", "kLFT", "kHOM",
                                                     "kEND", "kIC", "kDC",  "kPRV", "kNXT"};

// Strings are formatted by the terminal library, which a translating run has loaded before it
// made its capabilities; a table made by hand loads it here.
const TerminfoLibrary* formatter() {
  // The load error is dropped here: callers see only null, and format() turns that into an empty
  // string.
  std::string error;
  return terminfo_library(error);
}

std::string format(const std::string& pattern, int first, int second) {
  const TerminfoLibrary* const library = formatter();
  if (pattern.empty() || library == nullptr) return {};
  const char* text = library->format(pattern.c_str(), first, second);
  return text == nullptr ? std::string{} : std::string(text);
}

std::string format(const std::string& pattern, int only) {
  const TerminfoLibrary* const library = formatter();
  if (pattern.empty() || library == nullptr) return {};
  const char* text = library->format(pattern.c_str(), only);
  return text == nullptr ? std::string{} : std::string(text);
}

void read_string(const TerminfoLibrary& library, CapabilityTable& table, const char* name) {
  const char* value = library.get_string(name);
  // Absent or cancelled gives null; a name that is no string capability gives -1.
  if (value == nullptr || reinterpret_cast<std::intptr_t>(value) == -1) return;
  table.strings.emplace(name, value);
}

// "h19|NAME|...|the description": every name but the description, the last of several.
std::vector<std::string> entry_names(std::string_view names) {
  std::vector<std::string> all;
  // The bound is <= so that an empty last field is still a field: "a|" splits into "a" and "", and
  // the pop below then removes the empty description, not "a". A lone name has no description and
  // is kept.
  for (std::size_t at = 0; at <= names.size();) {
    std::size_t end = names.find('|', at);
    if (end == std::string_view::npos) end = names.size();
    all.emplace_back(names.substr(at, end - at));
    at = end + 1;
  }
  if (all.size() > 1) all.pop_back();
  return all;
}

}  // namespace

// Removes terminfo delay marks, which are instructions to the sender and would otherwise be
// printed: "\x1b[H$<50/>" becomes "\x1b[H".
std::string strip_padding(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      const std::size_t close = text.find('>', i + 2);
      // An unclosed "$<", an empty "$<>" or one with other characters inside, such as "$<a>", is
      // ordinary text and is copied through.
      bool padding = close != std::string_view::npos && close > i + 2;
      for (std::size_t k = i + 2; padding && k < close; ++k) {
        const char c = text[k];
        padding = (c >= '0' && c <= '9') || c == '.' || c == '*' || c == '/';
      }
      if (padding) {
        i = close + 1;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}

std::optional<TerminfoCaps> TerminfoCaps::from_terminfo(const std::string& term_name,
                                                        std::string& error) {
  const TerminfoLibrary* const library = terminfo_library(error);
  if (library == nullptr) return std::nullopt;
  CapabilityTable table;
  table.known = false;
  // With known left false, resolve() gives every capability its xterm value; a failed setup below
  // ends the same way.
  if (term_name.empty()) return TerminfoCaps(std::move(table));
  // Setup changes the library's current terminal, which is shared state, so the former one is
  // remembered and put back before returning.
  TERMINAL* const before = *library->current;
  int status = 0;
  if (library->setup(term_name.c_str(), STDOUT_FILENO, &status) == 0) {
    table.known = true;
    table.names = entry_names(library->names);
    for (std::size_t i = 0; library->string_names[i] != nullptr; ++i) {
      read_string(*library, table, library->string_names[i]);
    }
    for (const char* base : kExtendedBases) {
      read_string(*library, table, base);
      for (char m = '3'; m <= '8'; ++m) {
        // Asks for kUP3 to kUP8 and likewise for the other bases, after the bare name.
        read_string(*library, table, (std::string(base) + m).c_str());
      }
    }
    // The library answers -1 for a name that is no flag and 0 for an absent one, so only a
    // positive value counts as set.
    table.wraps_at_margin = library->get_flag("am") > 0;
    table.delays_wrap = library->get_flag("xenl") > 0;
  }
  // Unchanged if setup made no terminal, and then there is nothing to free. Otherwise the old
  // terminal becomes current first, so that the one freed is no longer in use; all that is needed
  // from it has been read by now.
  if (*library->current != before) {
    TERMINAL* const mine = library->set_current(before);
    if (mine != nullptr) library->free_terminal(mine);
  }
  return TerminfoCaps(std::move(table));
}

TerminfoCaps::TerminfoCaps(CapabilityTable table) : table_(std::move(table)) {
  resolve();
}

// The entry's own value with padding still in it, or nullopt if the entry lacks it, never a
// fallback.
std::optional<std::string> TerminfoCaps::own(std::string_view capname) const {
  const auto found = table_.strings.find(capname);
  if (found == table_.strings.end()) return std::nullopt;
  return found->second;
}

void TerminfoCaps::resolve() {
  for (const CapName& entry : kCapNames) {
    std::string value;
    if (const auto mine = own(entry.name)) {
      value = strip_padding(*mine);
    } else if (!table_.known || entry.essential) {
      value = entry.xterm;
    }
    resolved_[static_cast<std::size_t>(entry.cap)] = std::move(value);
  }

  // Taken from own(), since resolved values may be xterm's and would hide that the entry has no
  // such string.
  const auto smso = own("smso");
  const auto rmso = own("rmso");
  const auto rev = own("rev");
  const auto sgr0 = own("sgr0");
  // Standout that is not reverse video (screen's is italics) would show the wrong thing, so
  // rev with sgr0 to end it goes first unless standout is rev.
  const bool standout = smso && rmso;
  // For example, smso "\x1b[3m" beside rev "\x1b[7m" differs, so rev and sgr0 are used. If both
  // are "\x1b[7m", smso and rmso are used, as rmso may end reverse video without resetting other
  // attributes.
  const bool standout_is_reverse = standout && rev && strip_padding(*smso) == strip_padding(*rev);
  if (rev && sgr0 && !standout_is_reverse) {
    reverse_on_ = strip_padding(*rev);
    reverse_off_ = strip_padding(*sgr0);
    reverse_off_resets_ = true;
  } else if (standout) {
    reverse_on_ = strip_padding(*smso);
    reverse_off_ = strip_padding(*rmso);
  } else {
    reverse_on_ = "\x1b[7m";
    reverse_off_ = "\x1b[27m";
  }
  // Some terminals' rmso is a full attribute reset too (vt100's is ESC [ m).
  if (reverse_off_ == str(Cap::sgr0)) reverse_off_resets_ = true;

  // acsc is a run of pairs, a name and then the character to send for it; "qx" maps q to x. The
  // first pair for a name wins and an odd last character is ignored. Without smacs the map stays
  // empty, so acs() finds nothing and the caller must choose another character.
  acs_.fill(0);
  const std::string& pairs = str(Cap::acsc);
  if (has(Cap::smacs)) {
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
      const auto name = static_cast<unsigned char>(pairs[i]);
      if (name < acs_.size() && acs_[name] == 0) acs_[name] = pairs[i + 1];
    }
  }
}

// Rows and columns count from 1 here but from 0 in terminfo parameters. cup(3, 5) passes 2 and 4,
// and the %i in xterm's pattern adds the 1 back, giving "\x1b[3;5H".
std::string TerminfoCaps::cup(int row, int column) const {
  return format(str(Cap::cup), row - 1, column - 1);
}

// Empty when a known terminal has no cuf; with xterm's pattern a count of 4 gives "\x1b[4C".
std::string TerminfoCaps::cuf(int count) const {
  return format(str(Cap::cuf), count);
}

std::string TerminfoCaps::ech(int count) const {
  return format(str(Cap::ech), count);
}

std::optional<char> TerminfoCaps::acs(char name) const {
  // Through unsigned char, so that a character above 127 becomes a large index and not a negative
  // one.
  const auto index = static_cast<unsigned char>(name);
  if (index >= acs_.size() || acs_[index] == 0) return std::nullopt;
  return acs_[index];
}

}  // namespace qv
