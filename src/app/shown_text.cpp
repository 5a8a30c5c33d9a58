/*
 * Quotes arbitrary bytes as printable ASCII, one input byte at a time.
 */
#include "app/shown_text.h"

namespace qv {

std::string shown_text(std::string_view text, std::size_t limit) {
  constexpr char hex_digits[] = "0123456789ABCDEF";
  std::string shown(1, '"');
  // The limit counts input bytes, not characters shown: 60 control bytes give 240 characters
  // between the quotes.
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '"' || byte == '\\') {
      shown += '\\';
      shown += static_cast<char>(byte);
    } else if (byte >= 0x20 && byte <= 0x7E) {
      shown += static_cast<char>(byte);
    } else {
      shown += "\\x";
      // High half first: byte 0x1B becomes \x1B.
      shown += hex_digits[byte >> 4];
      shown += hex_digits[byte & 0x0F];
    }
  }
  if (text.size() > limit) shown += "...";
  shown += '"';
  return shown;
}

}  // namespace qv
