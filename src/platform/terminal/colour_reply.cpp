/*
 * Recognises a terminal's answer to the colour query and turns it into an Rgb: foreground_reply
 * strips the fixed opening and the terminator, then cuts the rest at its slashes and has component
 * scale each piece.
 */
#include "platform/terminal/colour_reply.h"

#include <cstdint>

namespace qv {
namespace {

// One component of 1 to 4 hexadecimal digits, scaled to 0..255 (ffff and ff are both 255).
std::optional<std::uint8_t> component(std::string_view digits) {
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  unsigned value = 0;
  for (const char c : digits) {
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = value * 16 + digit;
  }
  const unsigned largest = (1U << (4 * digits.size())) - 1;
  // Adding half of largest rounds to the nearest instead of down: the single digit 8 gives (8 *
  // 255 + 7) / 15 = 136, and 8000 gives 128.
  return static_cast<std::uint8_t>((value * 255 + largest / 2) / largest);
}

}  // namespace

std::optional<Rgb> foreground_reply(std::string_view reply) {
  constexpr std::string_view start = "\033]10;rgb:";
  if (reply.substr(0, start.size()) != start) return std::nullopt;
  reply.remove_prefix(start.size());
  if (!reply.empty() && reply.back() == '\007') {
    reply.remove_suffix(1);
  } else if (reply.size() >= 2 && reply.substr(reply.size() - 2) == "\033\\") {
    reply.remove_suffix(2);
  } else {
    return std::nullopt;
  }
  std::uint8_t parts[3] = {};
  for (int i = 0; i < 3; ++i) {
    // The last component takes all that remains, so a fourth part leaves a slash in it, which
    // component refuses.
    const std::size_t end = i < 2 ? reply.find('/') : reply.size();
    if (end == std::string_view::npos) return std::nullopt;
    const auto value = component(reply.substr(0, end));
    if (!value) return std::nullopt;
    parts[i] = *value;
    reply.remove_prefix(i < 2 ? end + 1 : end);
  }
  return Rgb{parts[0], parts[1], parts[2]};
}

}  // namespace qv
