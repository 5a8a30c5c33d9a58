#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace qv {

// Whether the bytes begin as a gzip file does (1F 8B).
bool has_gzip_signature(std::span<const std::uint8_t> bytes);

// The data a gzip file holds (every member of it, one after another), at most `limit` bytes;
// or why not: damaged, cut short, or more than the limit.
std::variant<std::vector<std::uint8_t>, std::string> gunzip(std::span<const std::uint8_t> bytes,
                                                            std::size_t limit);

}  // namespace qv
