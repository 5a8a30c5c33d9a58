/*
 * Turns typed text into a blank-padded 11-character name, and such a name back into host form.
 * parse_file_name moves one position through drive, name and extension; read_part advances it past
 * each part and reports whether the part was given, which together with the option bits decides
 * between keeping and blanking. One wildcard flag, gathered over both parts, feeds the result
 * code.
 */
#include "platform/os/fcb.h"

#include <algorithm>

namespace qv {

namespace {

bool is_terminator(char c) {
  // Without the cast, characters from 0x80 up would be negative where char is signed and would
  // pass as control characters.
  const auto u = static_cast<unsigned char>(c);
  if (u < 0x20 || c == ' ') return true;
  return std::string_view(".\"/\\[]:|<>+=;,").find(c) != std::string_view::npos;
}

bool is_separator(char c) {
  return std::string_view(":.;,=+").find(c) != std::string_view::npos;
}

char to_upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
}

// Reads one part (name or extension) of at most `width` characters into `out`.
// Returns whether any character was given.
bool read_part(std::string_view text, std::size_t& pos, std::uint8_t* out, std::size_t width,
               bool& wild) {
  std::size_t filled = 0;
  bool given = false;
  while (pos < text.size() && !is_terminator(text[pos])) {
    const char c = text[pos++];
    given = true;
    // Surplus characters are still consumed, so that the position reaches the dot:
    // "LONGFILENAME.TXT" gives LONGFILE, then TXT.
    if (filled >= width) continue;
    if (c == '*') {
      wild = true;
      while (filled < width) out[filled++] = '?';
      continue;
    }
    if (c == '?') wild = true;
    out[filled++] = static_cast<std::uint8_t>(to_upper(c));
  }
  // A part that was not given leaves out untouched, which is what lets the caller keep the old
  // name or extension.
  if (given) std::fill(out + filled, out + width, static_cast<std::uint8_t>(' '));
  return given;
}

}  // namespace

FcbName FcbName::from(std::string_view eleven) {
  FcbName n;
  n.chars.fill(' ');
  std::copy_n(eleven.begin(), std::min(eleven.size(), n.chars.size()), n.chars.begin());
  return n;
}

std::string_view FcbName::name_part() const {
  return {reinterpret_cast<const char*>(chars.data()), name_length};
}

std::string_view FcbName::ext_part() const {
  return {reinterpret_cast<const char*>(chars.data()) + name_length, ext_length};
}

std::string FcbName::host_name() const {
  auto trim = [](std::string_view part) {
    const auto end = part.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{}
                                                     : part.substr(0, end + 1));
  };
  std::string name = trim(name_part());
  const std::string ext = trim(ext_part());
  if (!ext.empty()) name += "." + ext;
  return name;
}

ParseResult parse_file_name(std::string_view text, Fcb& fcb, std::uint8_t options) {
  ParseResult result;
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  if ((options & parse_skip_separators) != 0) {
    while (pos < text.size() &&
           (is_separator(text[pos]) || text[pos] == ' ' || text[pos] == '\t')) {
      ++pos;
    }
  }

  if (pos + 1 < text.size() && text[pos + 1] == ':') {
    const char letter = to_upper(text[pos]);
    if (letter >= 'A' && letter <= 'Z') {
      // "b:" gives 'B' - 'A' + 1 = 2. For an invalid letter the drive byte stays as it was, yet
      // both characters are consumed and parsing goes on.
      fcb.drive = static_cast<std::uint8_t>(letter - 'A' + 1);
    } else {
      result.code = 0xFF;
    }
    pos += 2;
  } else if ((options & parse_keep_drive) == 0) {
    fcb.drive = 0;
  }

  bool wild = false;
  std::uint8_t* name = fcb.name.chars.data();
  if (!read_part(text, pos, name, FcbName::name_length, wild) && (options & parse_keep_name) == 0) {
    std::fill(name, name + FcbName::name_length, static_cast<std::uint8_t>(' '));
  }

  std::uint8_t* ext = name + FcbName::name_length;
  bool ext_given = false;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    ext_given = read_part(text, pos, ext, FcbName::ext_length, wild);
  }
  if (!ext_given && (options & parse_keep_extension) == 0) {
    std::fill(ext, ext + FcbName::ext_length, static_cast<std::uint8_t>(' '));
  }

  result.consumed = pos;
  // An invalid drive outranks wildcards: 0xFF is not overwritten by 1.
  if (result.code == 0 && wild) result.code = 1;
  return result;
}

}  // namespace qv
