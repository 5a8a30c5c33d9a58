/*
 * Writes bytes as one line of text and reads such a line back, both directions sharing
 * is_printable and the key names. The reader goes from left to right and stops at the first fault,
 * with expected set and the bytes read so far still in the result.
 */
#include "text/byte_text.h"

#include "text/key_name_text.h"

namespace qv {

namespace {

bool is_printable(std::uint8_t byte) {
  return byte >= 0x20 && byte <= 0x7E;
}

}  // namespace

std::string bytes_as_text(std::span<const std::uint8_t> bytes, TextEnds ends) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t byte = bytes[i];
    // A single byte is both the first and the last; of three blanks only the middle one stands for
    // itself.
    const bool at_an_end = ends == TextEnds::guarded && (i == 0 || i + 1 == bytes.size());
    if (byte == '<') {
      text += "<<";
    } else if (is_printable(byte) && !(byte == ' ' && at_an_end)) {
      text += static_cast<char>(byte);
    } else {
      text += '<';
      text += key_text(byte);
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
    // The doubled bracket is tested before a closing one is sought, since "<<A>" would otherwise
    // be taken for a key named "<A".
    if (at + 1 < text.size() && text[at + 1] == '<') {
      result.bytes.push_back('<');
      at += 2;
      continue;
    }
    const std::size_t close = text.find('>', at + 1);
    const auto code = close == std::string_view::npos
                          ? std::nullopt
                          : key_of_text(text.substr(at + 1, close - at - 1));
    if (!code) {
      result.expected = "a key name in <>, as in <CR> or <F0>, or << for \"<\"";
      return result;
    }
    result.bytes.push_back(*code);
    at = close + 1;
  }
  return result;
}

}  // namespace qv
