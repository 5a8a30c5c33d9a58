#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Key codes written as readable text, by the names the screens show: "CTRL-U", "Key 5", "F0",
// "A". The screens' cells are padded to 8 characters; here a name has no trailing blanks. Two
// names of the table are no readable text: the dollar sign's is the byte 0xA4 (texts end at
// "$") and the apostrophe's is blank; they are written "$" and "'".
std::string key_text(std::uint8_t code);

// The key a text names: a name as key_text writes it, a name of more than one character in any
// case ("ctrl-a", "up"), or any code as two hexadecimal digits and " Hex" ("41 Hex"), the way
// the screens show the codes without a name.
std::optional<std::uint8_t> key_of_text(std::string_view text);

// Any code as two hexadecimal digits and " Hex" ("05 Hex"), the form key_of_text takes for
// every code; and the code such a text gives, in any case ("0d hex"), or nothing.
std::string hex_code_text(std::uint8_t code);
std::optional<std::uint8_t> hex_code_of_text(std::string_view text);

// A string of key codes as their names, one blank between two ("Up Key 5 A").
std::string key_texts(std::span<const std::uint8_t> codes);

// The codes of such a text. A name with a blank in it ("Key 5", "80 Hex") is told by its first
// word, which names no key on its own.
struct KeysOfText {
  std::vector<std::uint8_t> codes;
  std::optional<std::string> unknown;  // the first word that names no key, when there is one
};
KeysOfText keys_of_text(std::string_view text);

}  // namespace qv
