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

}  // namespace qv
