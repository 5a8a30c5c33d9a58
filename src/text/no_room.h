#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "image/config_image.h"
#include "image/edat_map.h"

namespace qv {

// What a field's apply gives back when the area operations refuse a change for want of room,
// in the editors' own words: "a change that fits (Not Enough Room In QV.EXE For This Change)".
std::string no_room_refusal();

// Puts new contents into a whole area through replace_area; nothing when that is done (or
// nothing differs), else no_room_refusal.
std::optional<std::string> put_area(Configuration& config, edat::Area area,
                                    std::span<const std::uint8_t> contents);

}  // namespace qv
