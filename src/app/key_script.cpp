/*
 * Reads a key script line by line into one list of key codes and breaks, and stops at the first
 * fault. parse_key_script cuts out the lines and gives each a LineParser of its own, which appends
 * to the shared list and keeps the line's error. The parser sends quoted text to quoted and other
 * items to word, which tries a single character, the break, a hexadecimal code and last the table
 * of names. The list is returned only if no line failed, so a fault never leaves half a script to
 * be typed.
 */
#include "app/key_script.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "app/shown_text.h"
#include "console/key_name_table.h"
#include "text/blanks.h"

namespace qv {

namespace {

// The code that word and hex both refuse, so that a break enters the list only through ^C, as a
// ScriptKey with is_break set.
constexpr std::uint8_t ctrl_c = 0x03;
// Long enough to recognise the item, short enough that a runaway line does not flood the screen.
constexpr std::size_t shown_item_limit = 32;

constexpr std::string_view help_text =
    "A key script (--keys FILE) types keys into the program, one item after another.\n"
    "Items are separated by blanks or tabs; \"#\" starts a comment that runs to the end\n"
    "of the line.\n"
    "\n"
    "  F8  S-F3  HOME  S-HOME  Up  DCHR  DELLINE  ENTER  HELP  BREAK  ESC  DELETE\n"
    "      key names as the keyboard screens show them, in upper or lower case; names\n"
    "      shown with a blank are written without it: Key5, Key-, S-Key.\n"
    "  CR  RETURN  TAB  LF  BS  Null  Blank  CTRL-A .. CTRL-Z\n"
    "      control keys (CR and RETURN are the same key)\n"
    "  a  Z  ~  $  '\n"
    "      a single printable character is that key (case matters)\n"
    "  0x1B  0xA9\n"
    "      any key code as 0x and two hexadecimal digits\n"
    "  ^C\n"
    "      the break (Ctrl-C); code 3 is never a key, so 0x03 and CTRL-C are refused\n"
    "  \"Hello, world\"\n"
    "      text typed character by character; inside the quotes \\\" stands for \" and\n"
    "      \\\\ for \\, and only printable characters may appear\n"
    "\n"
    "A single # or \" is written as \"#\" and \"\\\"\" (or 0x23 and 0x22).\n";

std::optional<unsigned> hex_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return std::nullopt;
}

// The item as it can safely be shown on a terminal.
std::string shown(std::string_view item) {
  return shown_text(item, shown_item_limit);
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// The names of the codes as a script writes them: the table's names without their blanks, in
// lower case. Codes that have no word for a name (single characters, the "XX Hex" codes) have
// none here. Made once and sorted, because every item of a long script is looked up in it.
class ScriptNames {
 public:
  // Blanks inside a name go too, because a blank ends an item in a script: "Key 5" is stored as
  // "key5". A name of one character is left out, since word takes such an item as the character
  // itself, where case matters.
  ScriptNames() {
    for (unsigned code = 0; code <= 0xFF; ++code) {
      const std::string_view name = trim_trailing_blanks(key_name(static_cast<std::uint8_t>(code)));
      if (name.size() <= 1 || name.ends_with(" Hex")) continue;
      std::string compact;
      for (const char c : name) {
        if (c != ' ') compact += lower(c);
      }
      entries_.push_back({std::move(compact), static_cast<std::uint8_t>(code)});
    }
    entries_.push_back({"return", 0x0D});  // the screens call it CR, the keyboard RETURN
    // Where two codes had one name, the lower code is the one found.
    std::sort(entries_.begin(), entries_.end());
  }

  // The item is lowered just as the stored names were, so "Home" and "HOME" find the same entry.
  // lower_bound gives the first name not below the item, which may be a different one, hence the
  // comparison before the code is returned.
  std::optional<std::uint8_t> find(std::string_view item) const {
    if (item.size() > key_name_width) return std::nullopt;
    std::string lowered(item);
    for (char& c : lowered) c = lower(c);
    const auto at = std::lower_bound(
        entries_.begin(), entries_.end(), lowered,
        [](const Entry& entry, const std::string& name) { return entry.name < name; });
    if (at == entries_.end() || at->name != lowered) return std::nullopt;
    return at->code;
  }

 private:
  struct Entry {
    std::string name;
    std::uint8_t code;
    bool operator<(const Entry& other) const {
      return std::tie(name, code) < std::tie(other.name, other.code);
    }
  };
  std::vector<Entry> entries_;
};

const ScriptNames& script_names() {
  static const ScriptNames names;
  return names;
}

// Parses one line. keys is the whole script's list, and what a line added before its fault stays
// in it; error is what ends the parse, so it has to be looked at after each line.
struct LineParser {
  std::size_t line_number;
  std::vector<ScriptKey>& keys;
  std::optional<KeyScriptError> error;

  void fail(std::string message) { error = KeyScriptError{line_number, std::move(message)}; }

  void word(std::string_view item) {
    // Bytes from 0x80 on fail this test whether char is signed or not, and go on to be refused as
    // unknown names.
    if (item.size() == 1 && item[0] > 0x20 && item[0] < 0x7F) {
      keys.push_back({false, static_cast<std::uint8_t>(item[0])});
      return;
    }
    if (item == "^C" || item == "^c") {
      keys.push_back({true, 0});
      return;
    }
    // A lone "0" was taken as a character above. Whatever starts with 0x is settled in hex, so a
    // bad code is told as such and not as an unknown name.
    if (item.size() >= 2 && item[0] == '0' && (item[1] == 'x' || item[1] == 'X')) {
      hex(item);
      return;
    }
    const auto code = script_names().find(item);
    if (!code) {
      fail("unknown key name " + shown(item));
    } else if (*code == ctrl_c) {
      fail(shown(item) + " is the break, never a key: write ^C");
    } else {
      keys.push_back({false, *code});
    }
  }

  // Exactly four characters are needed: "0x1B" gives 1 * 16 + 11 = 27, while "0x1" and "0x01B"
  // leave both digits empty and are refused.
  void hex(std::string_view item) {
    const auto high = item.size() == 4 ? hex_value(item[2]) : std::nullopt;
    const auto low = item.size() == 4 ? hex_value(item[3]) : std::nullopt;
    if (!high || !low) {
      fail("bad key code " + shown(item) + ": write 0x and exactly two hexadecimal digits");
      return;
    }
    const auto code = static_cast<std::uint8_t>(*high * 16 + *low);
    if (code == ctrl_c) {
      fail(shown(item) + " is the break, never a key: write ^C");
      return;
    }
    keys.push_back({false, code});
  }

  // From the opening quote at `start`; gives the position behind the closing quote.
  std::size_t quoted(std::string_view line, std::size_t start) {
    std::size_t i = start + 1;
    while (i < line.size()) {
      char c = line[i];
      if (c == '"') return i + 1;
      if (c == '\\') {
        if (i + 1 >= line.size()) break;
        // c becomes the character behind the backslash, and the extra step over it keeps an
        // escaped quote from being read as the closing one.
        c = line[i + 1];
        if (c != '"' && c != '\\') {
          fail("unknown escape " + shown(line.substr(i, 2)) +
               " in quoted text: only \\\" and \\\\ are escapes");
          // Each fault returns the end of the line, so that the caller has nothing left to read.
          return line.size();
        }
        ++i;
      } else if (c < 0x20 || c > 0x7E) {
        fail("quoted text may hold printable characters only, found " + shown(line.substr(i, 1)));
        return line.size();
      }
      keys.push_back({false, static_cast<std::uint8_t>(c)});
      ++i;
    }
    // Reached when the line runs out, also behind a lone backslash at its end; quoted text cannot
    // go on in the next line.
    fail("quoted text without its closing quote: " + shown(line.substr(start)));
    return line.size();
  }

  void parse(std::string_view line) {
    const auto separator = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t i = 0;
    // Each branch moves i on by at least one character or returns, so the loop ends; a fault stops
    // it before the next item.
    while (i < line.size() && !error) {
      if (separator(line[i])) {
        ++i;
      } else if (line[i] == '#') {
        return;
      } else if (line[i] == '"') {
        i = quoted(line, i);
        // Text such as "ab"c is refused with the c shown, but a comment may follow the quote
        // directly. A quote within a word, as in F8"ab", opens nothing: it stays part of the item,
        // which is then an unknown name.
        if (!error && i < line.size() && !separator(line[i]) && line[i] != '#') {
          std::size_t end = i;
          while (end < line.size() && !separator(line[end]) && line[end] != '#') ++end;
          fail("a blank must follow the closing quote, found " + shown(line.substr(i, end - i)));
        }
      } else {
        const std::size_t start = i;
        while (i < line.size() && !separator(line[i]) && line[i] != '#') ++i;
        word(line.substr(start, i - start));
      }
    }
  }
};

}  // namespace

std::variant<std::vector<ScriptKey>, KeyScriptError> parse_key_script(std::string_view text) {
  std::vector<ScriptKey> keys;
  std::size_t line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line end is taken whole, and one that has its line end adds no empty
    // line behind it. Empty lines in between are counted, which keeps the numbers in messages true
    // to the text.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Lines ended by CR LF leave the CR behind, which is no separator and would otherwise stick to
    // the last item.
    if (line.ends_with('\r')) line.remove_suffix(1);
    LineParser parser{line_number, keys, std::nullopt};
    parser.parse(line);
    if (parser.error) return *parser.error;
  }
  return keys;
}

std::string format_key_script_error(std::string_view source_name, const KeyScriptError& error) {
  std::string text(source_name);
  text += ':';
  text += std::to_string(error.line);
  text += ": ";
  text += error.message;
  return text;
}

std::string_view key_script_help() {
  return help_text;
}

}  // namespace qv
