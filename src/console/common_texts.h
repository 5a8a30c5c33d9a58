#pragma once

#include <string_view>

namespace qv {

// Error-line texts that several editors show alike.

// After a key that a menu or page does not take.
inline constexpr std::string_view invalid_key_message = "\a Invalid Key, Try Again \r\n$";

// After a number entry that failed or is out of range, in the editors that do not ask again.
inline constexpr std::string_view invalid_value_message = "\aInvalid Value\r\n\n$";

// When a change does not fit into the room the executable has for its areas.
inline constexpr const char* no_room_message = "\aNot Enough Room In QV.EXE For This Change\r\n$";

// A message's words without the bell, blanks and line ends in front of them and the blanks,
// line ends and "$" behind them, for texts that quote it: "Not Enough Room In QV.EXE For This
// Change", "Command May Not Begin With A Digit".
constexpr std::string_view message_words(std::string_view message) {
  const std::size_t first = message.find_first_not_of("\a \r\n");
  const std::size_t last = message.find_last_not_of(" \r\n$");
  if (first == std::string_view::npos || last < first) return {};
  return message.substr(first, last + 1 - first);
}

}  // namespace qv
