#pragma once

#include <cstdint>
#include <span>

#include "editors/fonts/font_context.h"

// Changes to the font lists that more than one editor makes.
namespace qv::fonts {

enum class AddResult : std::uint8_t { done, full, no_room };

// Gives buffer `number` a record for `code`: overwrites the glyph of the record it holds, or puts
// a new record first in the buffer, or makes the buffer (count 1) at the end of the list. A
// buffer already holding 255 records takes no new one.
AddResult add_buffer_record(FontContext& context, std::uint8_t number, std::uint8_t code,
                            std::span<const std::uint8_t> glyph);

// A new buffer holding one record, made at the end of the buffer list; false when it does not
// fit.
bool make_buffer(FontContext& context, std::uint8_t number, std::span<const std::uint8_t> record);

// A record of a code and its glyph bytes.
std::vector<std::uint8_t> glyph_record(std::uint8_t code, std::span<const std::uint8_t> glyph);

}  // namespace qv::fonts
