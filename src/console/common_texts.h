#pragma once

namespace qv {

// Error-line texts that several editors show alike.

// When a change does not fit into the room the executable has for its areas.
inline constexpr const char* no_room_message = "\aNot Enough Room In QV.EXE For This Change\r\n$";

}  // namespace qv
