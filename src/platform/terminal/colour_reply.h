#pragma once

#include <optional>
#include <string_view>

#include "platform/terminal/screenshot.h"

namespace qv {

// Asks the host terminal for its text (foreground) colour; xterm-like terminals answer in the
// keyboard input, as an OSC 10 string, and others say nothing.
inline constexpr std::string_view foreground_query = "\033]10;?\007";

// The colour of such an answer: ESC ] 10 ; rgb:R/G/B, each of 1 to 4 hexadecimal digits, ended by
// BEL or ST. Nothing for anything else.
std::optional<Rgb> foreground_reply(std::string_view reply);

}  // namespace qv
