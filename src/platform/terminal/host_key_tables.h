#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace qv {

// The host keyboards' keys: what each sends, which code of the program it stands for, and the
// key map as the user reads it.

// Reads a terminfo string capability by name; nothing when the terminal has none.
using CapabilityLookup = std::function<std::optional<std::string>(std::string_view capname)>;

// A PC keyboard: the terminal's own strings where `lookup` has them (it may be empty), then the
// xterm sequences and their common variants, then the Alt-letter forms of the function keys.
KeyMap pc_key_map(const CapabilityLookup& lookup);
// A real H19 keyboard.
KeyMap h19_key_map();

// What the key-map key (Alt-?) shows over the screen: the PC keyboard's map, at most 24 lines of
// at most 80 columns, so that it fits the smallest window the program runs in.
inline constexpr std::string_view pc_key_map_key = "Alt-?";
std::vector<std::string> pc_key_map_screen(const std::function<std::string(std::uint8_t)>& name_of);

// The documented key map: the host key as the user presses it, and what the program gets.
struct KeyHelpRow {
  std::string host_key;
  std::uint8_t code = 0;  // when not is_break
  bool is_break = false;
};
std::vector<KeyHelpRow> key_map_help_rows(HostKeyboard keyboard);
// The host's own keys beyond the map of the program's keys (the screenshot key), as --help-keys
// and the manual list them after it.
struct HostOwnKeyRow {
  std::string host_key;
  std::string does;
};
std::vector<HostOwnKeyRow> host_own_key_rows(HostKeyboard keyboard);

// The rows as text lines, the host key in a column of its own; `name_of` gives the program's
// name of a code (the key-name table of the console toolkit).
std::vector<std::string> key_map_help_lines(
    HostKeyboard keyboard, const std::function<std::string(std::uint8_t)>& name_of);

}  // namespace qv
