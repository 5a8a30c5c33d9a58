/*
 * Translates key codes to the names of the screens' table and back, singly and as lists of words.
 * key_of_text tries a single character, then the hex form, then compares the text with what
 * key_text writes for each code, so a change in the written names changes the reading too.
 * keys_of_text relies on it word by word.
 */
#include "text/key_name_text.h"

#include "console/key_name_table.h"
#include "text/blanks.h"
#include "text/name_matching.h"
#include "text/number_text.h"

namespace qv {

namespace {

constexpr std::uint8_t dollar = 0x24;
constexpr std::uint8_t apostrophe = 0x27;
constexpr std::string_view hex_suffix = " hex";

}  // namespace

std::string hex_code_text(std::uint8_t code) {
  return hex_byte(code) + " Hex";
}

// "80 Hex": the form of the codes without a name, taken for any code.
std::optional<std::uint8_t> hex_code_of_text(std::string_view text) {
  // The length test comes first, so that substr(2) cannot start past the end; "41 Hex" has exactly
  // the 6 characters asked for.
  if (text.size() != 2 + hex_suffix.size() || !same_letters(text.substr(2), hex_suffix)) {
    return std::nullopt;
  }
  return read_hex_byte(text.substr(0, 2));
}

std::string key_text(std::uint8_t code) {
  if (code == dollar || code == apostrophe) return std::string(1, static_cast<char>(code));
  return std::string(trim_trailing_blanks(key_name(code)));
}

std::optional<std::uint8_t> key_of_text(std::string_view text) {
  // A single character is that key, in its own case: "a" is not "A".
  if (text.size() == 1) {
    const auto c = static_cast<std::uint8_t>(text[0]);
    if (c > 0x20 && c < 0x7F) return c;
    return std::nullopt;
  }
  if (const auto code = hex_code_of_text(text)) return code;
  for (unsigned code = 0; code <= 0xFF; ++code) {
    const std::string name = key_text(static_cast<std::uint8_t>(code));
    // Names of one character are passed over because case counts for them; where codes share a
    // name, the lowest is returned.
    if (name.size() > 1 && same_letters(name, text)) return static_cast<std::uint8_t>(code);
  }
  return std::nullopt;
}

std::string key_texts(std::span<const std::uint8_t> codes) {
  std::string text;
  for (const std::uint8_t code : codes) {
    if (!text.empty()) text += ' ';
    text += key_text(code);
  }
  return text;
}

KeysOfText keys_of_text(std::string_view text) {
  const std::vector<std::string_view> words = blank_separated(text);
  KeysOfText keys;
  keys.codes.reserve(words.size());
  for (std::size_t w = 0; w < words.size(); ++w) {
    if (const auto code = key_of_text(words[w])) {
      keys.codes.push_back(*code);
      continue;
    }
    std::string joined(words[w]);
    // The pair is joined by one blank however many stood between the words, so "Key   5" is read
    // as "Key 5". The last word has no partner.
    const auto code =
        w + 1 < words.size() ? key_of_text(joined + ' ' + std::string(words[w + 1])) : std::nullopt;
    if (!code) {
      // The codes read before this word stay in the result, so unknown tells whether the list is
      // complete.
      keys.unknown = std::move(joined);
      return keys;
    }
    keys.codes.push_back(*code);
    // The second word of the pair is used up too.
    ++w;
  }
  return keys;
}

}  // namespace qv
