#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// Text from a file, quoted for a message on a terminal: at most `limit` of its bytes and "..."
// after them, so that a runaway line does not flood the screen; a quote or a backslash behind a
// backslash and every byte that is no printable character as \x and two hexadecimal digits, so
// that a NUL cannot cut the message short nor a control byte reach the terminal.
std::string shown_text(std::string_view text, std::size_t limit);

// How much of a name or a value the text tools' refusals quote back: enough to find it by, a
// line's worth.
inline constexpr std::size_t quoted_limit = 60;

}  // namespace qv
