#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace qv {

// How a name of the configuration as text is found: a section or a field is named as the dump
// writes it or in any case of its letters, and a name that is none of them is answered with the
// nearest one, so that a slip of a letter costs a glance at the message rather than a search.

// The same text but for the case of its ASCII letters.
bool same_letters(std::string_view a, std::string_view b);

// The edits of one character (put in, taken out, put for another) that turn one name into the
// other, the case of letters aside; a count past `most` is given as most + 1, so that a long
// line is not weighed against every name.
std::size_t name_distance(std::string_view a, std::string_view b, std::size_t most);

// The index of the name that `name` is a misspelling of: the nearest within a quarter of that
// name's length (one edit at least), the first of equally near ones; none when none is so near.
std::optional<std::size_t> closest_name(std::string_view name,
                                        std::span<const std::string_view> names);

}  // namespace qv
