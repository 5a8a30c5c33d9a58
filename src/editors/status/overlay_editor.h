#pragma once

#include <cstdint>
#include <span>

#include "console/console.h"
#include "image/config_image.h"

namespace qv::status {

// An overlay on two screen lines: characters 1 to 80, then 81 to 100, each up to an LF.
void show_overlay(Console& console, std::span<const std::uint8_t, 100> overlay);

enum class OverlayEdit : std::uint8_t { finished, abandoned };

// Edits the 100 bytes in place for status command `number`; every change sets config_modified,
// also when the edit is abandoned and the caller throws the bytes away.
OverlayEdit edit_overlay(Console& console, Configuration& config,
                         std::span<std::uint8_t, 100> overlay, std::uint8_t number);

}  // namespace qv::status
