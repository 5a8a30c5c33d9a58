/*
 * Writes and reads the line that carries the bytes behind an area's last record. bytes_after_line
 * and read_bytes_after are the two directions, and take_bytes_after adds the rule that the line
 * comes last, with the caller's optional as its memory from line to line.
 */
#include "editors/keyboard/record_lines.h"

#include "text/blanks.h"
#include "text/byte_cells.h"

namespace qv::keyboard {

namespace {
constexpr std::string_view none = "none";
}

// Built by appending: g++ 12 at -O3 misreads a one-character literal concatenated in front of a
// string (-Wrestrict).
std::string quoted(std::string_view text) {
  std::string line(1, '"');
  line += text;
  line += '"';
  return line;
}

std::string bytes_after_line(std::string_view label, std::span<const std::uint8_t> bytes) {
  std::string line(label);
  line += ": ";
  line += bytes.empty() ? std::string(none) : hex_bytes(bytes);
  return line;
}

BytesAfter read_bytes_after(std::string_view label, std::string_view line) {
  BytesAfter result;
  // A line that is just the label yields an empty piece here, not an error, and so is no
  // bytes-after line.
  if (!line.starts_with(label) || line.substr(label.size(), 1) != ":") return result;
  result.is_line = true;
  const std::string_view rest = trim_blanks(line.substr(label.size() + 1));
  if (rest == none) {
    result.ok = true;
    return result;
  }
  auto bytes = read_hex_bytes(rest);
  // A label with nothing behind it is refused; having no bytes must be written as "none".
  result.ok = bytes && !bytes->empty();
  if (bytes) result.bytes = std::move(*bytes);
  return result;
}

TakenLine take_bytes_after(std::string_view label, std::string_view line,
                           std::optional<std::vector<std::uint8_t>>& after) {
  std::string name(label);
  name += ':';
  // Tested first, so any line behind the bytes-after line is refused, a second one of its kind
  // included.
  if (after) return {true, "the line " + quoted(name) + " last"};
  BytesAfter rest = read_bytes_after(label, line);
  if (!rest.is_line) return {};
  if (!rest.ok) {
    return {true, quoted(name) + " and bytes as two hexadecimal digits each, or none"};
  }
  // Set even for "none", where the vector is empty, so the caller can tell that from a value
  // without the line.
  after = std::move(rest.bytes);
  return {true, std::nullopt};
}

}  // namespace qv::keyboard
