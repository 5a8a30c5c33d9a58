#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qv {

// One key typed by a --keys script: a key code, or the break (Ctrl-C), which is never a key.
struct ScriptKey {
  bool is_break = false;
  std::uint8_t code = 0;
  bool operator==(const ScriptKey&) const = default;
};

struct KeyScriptError {
  std::size_t line = 0;  // from 1
  std::string message;   // without the file name and line
};

// Parses the whole text of a key script into the keys it types, in order. The notation is the one
// key_script_help() describes; the first fault ends the parse.
std::variant<std::vector<ScriptKey>, KeyScriptError> parse_key_script(std::string_view text);

// "keys.txt:3: unknown key name "F13"".
std::string format_key_script_error(std::string_view source_name, const KeyScriptError& error);

// The notation, for --help and the README.
std::string_view key_script_help();

}  // namespace qv
