#include "app/json_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace qv {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8
constexpr std::size_t blanks_a_level = 2;

// The bytes that stand in a JSON string as they are; every other one is looked at on its own.
constexpr std::array<bool, 256> plain_bytes = [] {
  std::array<bool, 256> plain{};
  for (std::size_t byte = 0x20; byte < 0x80; ++byte) plain[byte] = byte != '"' && byte != '\\';
  return plain;
}();

// Whether a word of eight bytes may hold one that is no plain byte: one below 20 or from 80 on,
// a quote or a backslash. A word it passes holds none; one it stops at is looked at byte by byte.
bool holds_unplain(std::uint64_t word) {
  constexpr std::uint64_t ones = 0x0101010101010101U;
  constexpr std::uint64_t high_bits = 0x8080808080808080U;
  const auto holds_zero = [](std::uint64_t bytes) { return (bytes - ones) & ~bytes & high_bits; };
  return ((word - ones * 0x20) | holds_zero(word ^ (ones * '"')) |
          holds_zero(word ^ (ones * '\\')) | word) &
         high_bits;
}

std::size_t plain_run_end(std::string_view text, std::size_t at) {
  // Eight bytes at a time while none needs a look of its own: a dump's strings are long runs of
  // plain ASCII.
  constexpr std::size_t word_size = sizeof(std::uint64_t);
  while (at + word_size <= text.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, word_size);
    if (holds_unplain(word)) break;
    at += word_size;
  }
  while (at < text.size() && plain_bytes[static_cast<unsigned char>(text[at])]) ++at;
  return at;
}

// A comma, a line end and the blanks of the deepest indentation a dump writes; one deeper
// takes more.
constexpr std::string_view comma_line_end = ",\n                    ";

// What a lead byte starts: the length of its sequence, none where it leads nothing, and the
// bytes its second may be, which keep out overlong forms, surrogates and what lies beyond
// U+10FFFF; every later byte is one of 80 to BF.
struct Utf8Lead {
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
};

Utf8Lead utf8_lead(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2};
  if (byte == 0xE0) return {3, 0xA0};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3};
  if (byte == 0xF0) return {4, 0x90};
  if (byte >= 0xF1 && byte <= 0xF3) return {4};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {};
}

// The sequence of UTF-8 at `at`, or U+FFFD for what of it went wrong; gives where to read on:
// behind a whole sequence or a lone lead, at the byte that broke one.
std::size_t append_utf8(std::string& out, std::string_view text, std::size_t at) {
  const Utf8Lead lead = utf8_lead(static_cast<unsigned char>(text[at]));
  std::size_t length = 1;
  while (length < lead.length && at + length < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at + length]);
    const unsigned char low = length == 1 ? lead.low : 0x80;
    const unsigned char high = length == 1 ? lead.high : 0xBF;
    if (byte < low || byte > high) break;
    ++length;
  }
  if (length == lead.length) {
    out.append(text.substr(at, length));
  } else {
    out += replacement;
  }
  return at + length;
}

void append_escaped(std::string& out, unsigned char byte) {
  switch (byte) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      break;
  }
  constexpr std::string_view hex = "0123456789abcdef";
  out += "\\u00";
  out += hex[byte >> 4U];
  out += hex[byte & 0xFU];
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  std::size_t at = plain_run_end(text, 0);
  if (at == text.size()) {
    // Nearly every string of a dump: the whole of it in one copy, quotes and all.
    const std::size_t start = out.size();
    out.resize(start + text.size() + 2);
    char* const written = out.data() + start;
    written[0] = '"';
    text.copy(written + 1, text.size());
    written[text.size() + 1] = '"';
    return;
  }
  out += '"';
  out.append(text.substr(0, at));
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x80) {
      at = append_utf8(out, text, at);
    } else {
      append_escaped(out, byte);
      ++at;
    }
    const std::size_t run = plain_run_end(text, at);
    out.append(text.substr(at, run - at));
    at = run;
  }
  out += '"';
}

void JsonWriter::name(std::string_view member) {
  next_place();
  append_json_string(out_, member);
  out_ += one_line_ ? ":" : ": ";
  after_name_ = true;
}

void JsonWriter::string(std::string_view text) {
  value_place();
  append_json_string(out_, text);
}

void JsonWriter::number(std::uint64_t number) {
  value_place();
  std::array<char, 24> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), number);
  out_.append(digits.data(), written.ptr);
}

void JsonWriter::boolean(bool value) {
  value_place();
  out_ += value ? "true" : "false";
}

void JsonWriter::value_place() {
  if (after_name_) {
    after_name_ = false;
    return;
  }
  next_place();
}

void JsonWriter::next_place() {
  if (empty_.empty()) return;  // the document itself
  const std::size_t comma = empty_.back() ? 0 : 1;
  empty_.back() = false;
  if (one_line_) {
    out_.append(comma_line_end.substr(0, comma));
    return;
  }
  line_end(comma, blanks_a_level * empty_.size());
}

void JsonWriter::line_end(std::size_t comma, std::size_t blanks) {
  const std::size_t room = comma_line_end.size() - 2;
  out_.append(comma_line_end.substr(1 - comma, 1 + comma + std::min(blanks, room)));
  if (blanks > room) out_.append(blanks - room, ' ');
}

void JsonWriter::open(char bracket) {
  value_place();
  out_ += bracket;
  empty_.push_back(true);
}

void JsonWriter::close(char bracket) {
  if (empty_.empty()) return;  // nothing is open: a writer's caller closed once too often
  const bool was_empty = empty_.back();
  empty_.pop_back();
  if (!was_empty && !one_line_) line_end(0, blanks_a_level * empty_.size());
  out_ += bracket;
}

}  // namespace qv
