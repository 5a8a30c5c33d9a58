/*
 * Turns the yes or no of replace_area into the optional refusal a field's apply returns, with the
 * screen's own message in brackets as the cause.
 */
#include "text/no_room.h"

#include "console/common_texts.h"
#include "image/area_table.h"

namespace qv {

std::string no_room_refusal() {
  return "a change that fits (" + std::string(message_words(no_room_message)) + ")";
}

std::optional<std::string> put_area(Configuration& config, edat::Area area,
                                    std::span<const std::uint8_t> contents) {
  if (!replace_area(config, area, contents)) return no_room_refusal();
  return std::nullopt;
}

}  // namespace qv
