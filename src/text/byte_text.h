#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Bytes written as one line of plain text, for the configuration as text: a printable
// character stands for itself, every other byte for its key name in angle brackets ("<F0>",
// "<CR>", "<CTRL-Z>", "<80 Hex>"), and "<" itself is written "<<". A blank stays a blank; with
// guarded ends a blank at either end is written "<Blank>", for a line whose ends are trimmed
// (text between quotes needs no such guard).
enum class TextEnds : std::uint8_t { plain, guarded };
std::string bytes_as_text(std::span<const std::uint8_t> bytes, TextEnds ends);

// What bytes_as_text gives back: the bytes, or what was expected at the first fault.
struct BytesFromText {
  std::vector<std::uint8_t> bytes;
  std::optional<std::string> expected;
};
// Reads that notation; any byte may be written by its key name as key_of_text reads it, a
// printable one too ("<N>", "<$>", "<cr>", "<41 Hex>").
BytesFromText bytes_from_text(std::string_view text);

}  // namespace qv
