#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// An area's records as the lines of a value of the configuration's text, one record a line.
namespace qv::keyboard {

// "\"text\"", for what a refusal quotes.
std::string quoted(std::string_view text);

// The bytes of an area behind its last record. They are the end mark alone in every area this
// program writes; a file restored from elsewhere may leave more, or none, and the text shows
// them as a line of their own so that nothing of the area is lost: "Bytes After The Keys: 00 41
// 7F", "Bytes After The Keys: none".
std::string bytes_after_line(std::string_view label, std::span<const std::uint8_t> bytes);

struct BytesAfter {
  bool is_line = false;  // the line begins with the label and ":"
  bool ok = false;       // and holds two hexadecimal digits a byte, or "none"
  std::vector<std::uint8_t> bytes;
};
BytesAfter read_bytes_after(std::string_view label, std::string_view line);

// The bytes-after line of a value being read, which must be its last line.
struct TakenLine {
  bool taken = false;                  // the line was the bytes-after line, or came behind it
  std::optional<std::string> refusal;  // what was expected instead
};
TakenLine take_bytes_after(std::string_view label, std::string_view line,
                           std::optional<std::vector<std::uint8_t>>& after);

}  // namespace qv::keyboard
