/*
 * Shows and sets what an area holds behind its records, and swaps the records while keeping it.
 * Both ways of writing split the old contents at the offset table_end gives, rebuild the area
 * whole from the kept part and the new one, and hand it to put_area, whose refusal goes back to
 * the caller.
 */
#include "text/table_rest_field.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "image/area_table.h"
#include "text/byte_cells.h"
#include "text/no_room.h"

namespace qv {

namespace {

constexpr std::string_view unclosed = "no end mark";
constexpr std::string_view none = "none";

std::string rest_text(std::span<const std::uint8_t> bytes, std::uint8_t end_mark,
                      std::uint16_t end) {
  const auto rest = bytes.subspan(std::min<std::size_t>(end, bytes.size()));
  if (!rest.empty() && rest.front() == end_mark) {
    return rest.size() == 1 ? std::string(none) : hex_bytes(rest.subspan(1));
  }
  return rest.empty() ? std::string(unclosed) : std::string(unclosed) + ", " + hex_bytes(rest);
}

}  // namespace

ConfigField bytes_after_table_field(edat::Area area, std::uint8_t end_mark,
                                    const TableEnd& table_end) {
  auto show = [area, end_mark, table_end](const ConfigImage& image) {
    const auto bytes = area_bytes(image, area);
    return rest_text(bytes, end_mark, table_end(bytes));
  };
  auto apply = [area, end_mark, table_end](Configuration& config,
                                           std::string_view text) -> std::optional<std::string> {
    const std::string expected =
        "none, the bytes after the end mark in hexadecimal (as in 0A FF), or \"" +
        std::string(unclosed) + "\" and, after a comma, bytes that make no whole record";
    const bool closed = !text.starts_with(unclosed);
    std::string_view digits = text;
    if (!closed) {
      digits.remove_prefix(unclosed.size());
      if (!digits.empty() && digits.front() != ',') return expected;
      if (!digits.empty()) digits.remove_prefix(1);
    } else if (digits == none) {
      digits = {};
    }
    const auto rest = read_hex_bytes(digits);
    // An empty value is refused, as only the word "none" stands for a closed table with nothing
    // behind it; a bare "no end mark" passes this test with an empty rest.
    if (!rest || (closed && digits.empty() && text != none)) return expected;
    const auto old = area_bytes(std::as_const(config.image), area);
    const std::uint16_t end = table_end(old);
    std::vector<std::uint8_t> bytes(old.begin(), old.begin() + end);
    if (closed) bytes.push_back(end_mark);
    bytes.insert(bytes.end(), rest->begin(), rest->end());
    // Bytes that would read as a record, or as the end mark, are no rest.
    if (table_end(bytes) != end || (!closed && !rest->empty() && rest->front() == end_mark)) {
      // A rest that completes a record moves table_end further on. An end mark at its front leaves
      // the offset the same, so it needs its own test, or an unclosed table would become a closed
      // one.
      return expected;
    }
    return put_area(config, area, bytes);
  };
  return area_field("Bytes After The Table", area, show, apply);
}

std::optional<std::string> replace_records(Configuration& config, edat::Area area,
                                           std::vector<std::uint8_t> records,
                                           const TableEnd& table_end) {
  const auto old = area_bytes(std::as_const(config.image), area);
  const auto rest = old.subspan(table_end(old));
  // The rest starts with the old end mark, if there is one, so the records must come without
  // theirs.
  records.insert(records.end(), rest.begin(), rest.end());
  return put_area(config, area, records);
}

}  // namespace qv
