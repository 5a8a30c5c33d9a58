/*
 * Converts between raw bytes and a typeable text in which unprintable bytes stand as key names in
 * angle brackets. Both directions use the same trimmed key names, so a change to the name table
 * changes what is written and what is accepted alike.
 */
#include "console/byte_text.h"

#include "console/key_name_table.h"

namespace qv {

namespace {

bool is_printable(std::uint8_t byte) {
  return byte >= 0x20 && byte <= 0x7E;
}

// The key's name without its padding blanks.
std::string_view trimmed_name(std::uint8_t code) {
  std::string_view name = key_name(code);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

// The code whose key name this is. The names of "$" and "'" are no names one can type (a byte
// 0xA4, and nothing), so those two are written as themselves only.
std::optional<std::uint8_t> code_named(std::string_view name) {
  // The match is exact, case included, and the lowest code wins if two share a name.
  for (unsigned code = 0; code <= 0xFF; ++code) {
    if (code == '$' || code == '\'') continue;
    if (trimmed_name(static_cast<std::uint8_t>(code)) == name) {
      return static_cast<std::uint8_t>(code);
    }
  }
  return std::nullopt;
}

}  // namespace

std::string bytes_as_text(std::span<const std::uint8_t> bytes, TextEnds ends) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t byte = bytes[i];
    // Guarded blanks at either end are written by name, so that trimming cannot lose them: of " a
    // b " only the middle blank stays a blank. A lone blank is at both ends.
    const bool at_an_end = ends == TextEnds::guarded && (i == 0 || i + 1 == bytes.size());
    if (byte == '<') {
      text += "<<";
    } else if (is_printable(byte) && !(byte == ' ' && at_an_end)) {
      text += static_cast<char>(byte);
    } else {
      text += '<';
      text += trimmed_name(byte);
      text += '>';
    }
  }
  return text;
}

BytesFromText bytes_from_text(std::string_view text) {
  BytesFromText result;
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<std::uint8_t>(text[at]);
    if (c != '<') {
      if (!is_printable(c)) {
        result.expected = "printable characters, and other bytes by their key names as in <F0>";
        return result;
      }
      result.bytes.push_back(c);
      ++at;
      continue;
    }
    // Tested before a name is looked for, so "A<<<CR>" reads as A, a literal "<", then the key CR.
    if (at + 1 < text.size() && text[at + 1] == '<') {
      result.bytes.push_back('<');
      at += 2;
      continue;
    }
    // A ">" outside a name needs no escape: it is printable and passes as itself.
    const std::size_t close = text.find('>', at + 1);
    const auto code = close == std::string_view::npos
                          ? std::nullopt
                          : code_named(text.substr(at + 1, close - at - 1));
    if (!code) {
      // On a refusal the bytes read so far stay in the result, so a caller must look at expected
      // before using them.
      result.expected = "a key name in <>, as in <CR> or <F0>, or << for \"<\"";
      return result;
    }
    result.bytes.push_back(*code);
    at = close + 1;
  }
  return result;
}

}  // namespace qv
