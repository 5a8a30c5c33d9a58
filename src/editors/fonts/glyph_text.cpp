/*
 * Converts glyph rows, records and list ends between bytes and text lines, with readers that take
 * back what the writers produce. art_row and read_art_row handle a single row of pixels, and the
 * functions for glyphs and records are built on them. A reader that meets a line it cannot use
 * gives nothing or a refusal text instead of bytes.
 */
#include "editors/fonts/glyph_text.h"

#include "text/byte_cells.h"
#include "text/number_text.h"
#include "text/value_text.h"

namespace qv::fonts {

namespace {

constexpr char lit = '#';
constexpr char unlit = '.';
constexpr std::string_view missing = " missing";

}  // namespace

std::string art_row(std::uint8_t row, std::size_t columns) {
  std::string art;
  // The mask starts at bit 7 and moves right, so 0x90 in four columns gives "#..#". Bits beyond
  // the last column are not shown.
  for (std::size_t c = 0; c < columns; ++c) art += (row & (0x80U >> c)) != 0 ? lit : unlit;
  return art;
}

std::optional<std::uint8_t> read_art_row(std::string_view art, std::size_t columns) {
  // The length must match exactly. In four columns "#..#" reads as 0x80 | 0x10 = 0x90, with the
  // unused low bits 0.
  if (art.size() != columns) return std::nullopt;
  unsigned row = 0;
  for (std::size_t c = 0; c < columns; ++c) {
    if (art[c] == lit) {
      row |= 0x80U >> c;
    } else if (art[c] != unlit) {
      return std::nullopt;
    }
  }
  return static_cast<std::uint8_t>(row);
}

std::vector<std::string> glyph_lines(std::span<const std::uint8_t> rows, std::size_t columns) {
  std::vector<std::string> lines;
  lines.reserve(rows.size());
  for (const std::uint8_t row : rows) lines.push_back(art_row(row, columns));
  return lines;
}

std::string glyph_form(std::size_t rows, std::size_t columns) {
  return std::to_string(rows) + " rows of " + std::to_string(columns) + " pixels, '#' or '.'";
}

std::variant<std::vector<std::uint8_t>, std::string> read_glyph(
    std::span<const std::string_view> lines, std::size_t columns) {
  std::vector<std::uint8_t> rows;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const auto row = read_art_row(lines[k], columns);
    // The number of lines is not checked here: the caller passes as many as the glyph has rows,
    // and the refusal names that count.
    if (!row) return on_value_line(k + 1, lines[k], glyph_form(lines.size(), columns));
    rows.push_back(*row);
  }
  return rows;
}

std::string hex_line(std::string_view words, std::span<const std::uint8_t> bytes) {
  std::string line(words);
  if (bytes.empty()) return line;
  line += ' ';
  line += hex_bytes(bytes);
  return line;
}

void add_records(std::vector<std::string>& lines, std::span<const std::uint8_t> area,
                 std::span<const std::size_t> records, std::size_t rows) {
  for (const std::size_t at : records) {
    for (std::size_t r = 0; r < rows; ++r) {
      // Each offset must have its code and `rows` more bytes inside the area, since no bounds are
      // checked here.
      lines.push_back(hex_byte(area[at]) + " " + art_row(area[at + 1 + r], row_columns));
    }
  }
}

std::variant<std::vector<std::uint8_t>, std::string> read_records(
    std::span<const std::string_view> lines, std::size_t first_line, std::size_t rows,
    bool code_zero_ends) {
  const auto on_line = [&lines, first_line](std::size_t k, std::string_view what) {
    return on_value_line(first_line + k + 1, lines[k], what);
  };
  const std::string row_form =
      "a row \"41 " + std::string(row_columns, unlit) +
      "\" (the character in hexadecimal, then its pixels as '#' and '.'), " + std::to_string(rows) +
      " rows to a character";
  if (lines.size() % rows != 0) {
    // A remainder means there is at least one line, so the index does not wrap.
    return on_line(lines.size() - 1, std::to_string(rows) + " rows to each character");
  }
  std::vector<std::uint8_t> bytes;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string_view line = lines[k];
    const auto code = read_hex_byte(line.substr(0, 2));
    const auto row = line.size() > 3 && line[2] == ' ' ? read_art_row(line.substr(3), row_columns)
                                                       : std::nullopt;
    if (!code || !row) return on_line(k, row_form);
    // The code is stored once, with the first row of a character. On row r it has r glyph rows
    // behind it and so sits at size - 1 - r; for r = 2 the last three bytes are the code, row 0
    // and row 1.
    if (k % rows == 0) {
      if (*code == 0 && code_zero_ends) {
        return on_line(k, "a character 01 to FF (00 ends the list)");
      }
      bytes.push_back(*code);
    } else if (*code != bytes[bytes.size() - 1 - (k % rows)]) {
      return on_line(k, std::to_string(rows) + " rows for each character, all behind its code");
    }
    bytes.push_back(*row);
  }
  return bytes;
}

void add_list_end(std::vector<std::string>& lines, std::span<const std::uint8_t> end,
                  std::uint8_t mark) {
  if (end.size() == 1 && end[0] == mark) return;
  lines.push_back(end.empty() ? std::string(list_end_words) + std::string(missing)
                              : hex_line(list_end_words, end));
}

std::optional<std::vector<std::uint8_t>> read_list_end(std::string_view line) {
  const std::string_view rest = line.substr(list_end_words.size());
  if (rest == missing) return std::vector<std::uint8_t>{};
  auto bytes = read_hex_bytes(rest);
  // The words with nothing behind them are refused, so an empty result comes from "missing" alone.
  if (bytes && bytes->empty()) return std::nullopt;
  return bytes;
}

}  // namespace qv::fonts
