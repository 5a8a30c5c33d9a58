#pragma once

#include <span>
#include <string_view>

#include "app/config_text.h"

namespace qv {

// Whether a text to apply is the JSON of a dump rather than its text: its first byte that is no
// blank, no line end and no byte-order mark is '{', which begins no line of the text.
bool is_json_text(std::string_view text);

// Reads the JSON of a dump, as --dump=json writes it (on one line or on many), into what
// parse_config_text gives for the same values as text: the assignments, values in the text's
// words, so that every rule of an apply is the text's. "sections" may hold any of the sections
// and fields, with names in any case; "file" and "kept_bytes" are read without effect. A value
// of a field's JSON type stands for its text; a string for a number or a boolean is read as its
// text. Each assignment's line is that of its field's name; a refusal names the JSON path it is
// at, a syntax error its byte.
ParsedConfigText parse_config_json(std::string_view text, std::span<const ConfigSection> sections);

}  // namespace qv
