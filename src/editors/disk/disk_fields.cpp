#include "editors/disk/disk_fields.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "console/console.h"
#include "editors/disk/disk_encodings.h"
#include "editors/disk/disk_layout.h"
#include "editors/disk/disk_texts.h"
#include "text/blanks.h"
#include "text/byte_cells.h"
#include "text/byte_text.h"
#include "text/menu_words.h"
#include "text/value_text.h"

namespace qv {

namespace {

using namespace disk;

// What the editor says when a setting is empty.
constexpr std::string_view none = "None";

// Field names are taken from the menu text, so rewording a menu line renames its field, and the
// line number must follow the menu order.
std::string menu_name(std::size_t line) {
  return menu_words(menu_text, line, "Change ");
}

// Bytes as text between double quotes, for a value whose blanks at its ends count.
std::string quoted_bytes(std::span<const std::uint8_t> bytes) {
  return '"' + bytes_as_text(bytes, TextEnds::plain) + '"';
}

// The text between one pair of quotes, or the text itself when it has none.
std::string_view unquoted(std::string_view text) {
  // The length test keeps a single quote character from being taken as both the opening and the
  // closing one.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

// Removing the quotes shortens the text by exactly two characters, and text without a pair comes
// back at full length, so the sizes alone tell the cases apart.
bool is_quoted(std::string_view text) {
  return unquoted(text).size() + 2 == text.size();
}

// What the editor's line entry takes: printable characters, at most `capacity` of them.
std::optional<std::vector<std::uint8_t>> typed_line(std::string_view text, std::size_t capacity) {
  BytesFromText read = bytes_from_text(text);
  if (read.expected || read.bytes.size() > capacity ||
      !std::all_of(read.bytes.begin(), read.bytes.end(), is_typed_character)) {
    return std::nullopt;
  }
  return std::move(read.bytes);
}

std::string_view as_chars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Every value of the page goes in place through here, so that each sets config_modified.
void put_bytes(Configuration& config, std::uint16_t offset, std::span<const std::uint8_t> bytes) {
  const auto field = config.image.edat_span(offset, bytes.size());
  std::copy(bytes.begin(), bytes.end(), field.begin());
  config.config_modified = true;
}

// The eleven characters a name shown as "NAME    .EXT" stands for, when they are a name the
// editor's parse could have stored: typing the name without its blanks gives them back.
std::optional<FcbName> shown_name(std::string_view text) {
  const BytesFromText read = bytes_from_text(text);
  constexpr std::size_t dot = FcbName::name_length;
  if (read.expected || read.bytes.size() != file_name_length + 1 || read.bytes[dot] != '.') {
    return std::nullopt;
  }
  FcbName name;
  std::copy_n(read.bytes.begin(), dot, name.chars.begin());
  std::copy(read.bytes.begin() + dot + 1, read.bytes.end(), name.chars.begin() + dot);
  const std::string typed = std::string(trim_trailing_blanks(name.name_part())) + "." +
                            std::string(trim_trailing_blanks(name.ext_part()));
  if (!(parse_default_name(typed) == name)) return std::nullopt;
  return name;
}

ConfigField default_name_field() {
  ConfigField field;
  field.name = menu_name(0);
  field.offset = default_file_name_chars;
  field.length = file_name_length;
  field.show = [](const ConfigImage& image) {
    const auto chars = image.edat_span(default_file_name_chars, file_name_length);
    if (name_is_blank(chars)) return std::string(none);
    const std::string form = name_display_form(chars);
    return quoted_bytes({reinterpret_cast<const std::uint8_t*>(form.data()), form.size()});
  };
  field.apply = [](Configuration& config, std::string_view text) -> std::optional<std::string> {
    FcbName name = FcbName::from("");
    if (is_quoted(text)) {
      const auto shown = shown_name(unquoted(text));
      if (!shown) {
        return "a name as the editor shows it, as \"REPORT  .TXT\", or as typed at its prompt";
      }
      name = *shown;
    } else if (text != none) {
      const auto typed = typed_line(text, file_name_capacity);
      if (!typed || typed->empty()) {
        return "None, or a file name of at most 30 characters as typed at the editor's prompt";
      }
      name = parse_default_name(as_chars(*typed));
    }
    put_bytes(config, default_file_name_chars, name.chars);
    return std::nullopt;
  };
  // A backup's name goes back as the dump shows it, whatever its characters: a restore of the
  // disk settings stores them as its file holds them.
  field.restore = [apply = field.apply](Configuration& config,
                                        std::string_view text) -> std::optional<std::string> {
    if (!is_quoted(text)) return apply(config, text);
    const BytesFromText read = bytes_from_text(unquoted(text));
    constexpr std::size_t dot = FcbName::name_length;
    if (read.expected || read.bytes.size() != file_name_length + 1 || read.bytes[dot] != '.') {
      return "a name in quotes as the dump shows it: 8 characters, \".\" and 3";
    }
    std::vector<std::uint8_t> chars = read.bytes;
    chars.erase(chars.begin() + dot);
    put_bytes(config, default_file_name_chars, chars);
    return std::nullopt;
  };
  return field;
}

constexpr std::string_view drives_expected = "None, or drive letters A to Z, each once, as in A,C";

// The drives a list of letters names.
std::optional<std::array<bool, drive_count>> wanted_drives(std::string_view text) {
  std::array<bool, drive_count> wanted{};
  if (text == none) return wanted;
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = std::min(text.find(',', at), text.size());
    const std::string_view item = trim_blanks(text.substr(at, end - at));
    const std::uint8_t letter =
        item.size() == 1 ? upper_case(static_cast<std::uint8_t>(item[0])) : 0;
    const auto d = static_cast<std::size_t>(letter - 'A');
    if (letter < 'A' || letter > 'Z' || wanted.at(d)) return std::nullopt;
    wanted.at(d) = true;
    at = end + 1;
  }
  return wanted;
}

// The drives as letters where each byte is the 0 or 1 the editor writes; a byte of more, which
// only a restore or a change outside the program leaves, shows every byte in hexadecimal.
ConfigField drives_field() {
  ConfigField field;
  field.name = menu_name(1);
  field.offset = valid_drives_offset;
  field.length = drive_count;
  field.show = [](const ConfigImage& image) {
    const auto drives = image.edat_span(valid_drives_offset, drive_count);
    if (std::any_of(drives.begin(), drives.end(), [](std::uint8_t b) { return b > 1; })) {
      return hex_bytes(drives);
    }
    std::string letters = drive_letters(drives);
    if (letters.empty()) return std::string(none);
    letters.pop_back();  // the last ","
    return letters;
  };
  field.apply = [](Configuration& config, std::string_view text) -> std::optional<std::string> {
    const auto wanted = wanted_drives(text);
    if (!wanted) return std::string(drives_expected);
    // The editor only flips bit 0: a drive whose byte has other bits set stays valid.
    const auto drives = config.image.edat_span(valid_drives_offset, drive_count);
    std::vector<std::uint8_t> bytes(drives.begin(), drives.end());
    for (std::size_t d = 0; d < bytes.size(); ++d) {
      if ((bytes[d] != 0) == wanted->at(d)) continue;
      bytes[d] = static_cast<std::uint8_t>(bytes[d] ^ 1);
      if (bytes[d] != 0 && !wanted->at(d)) {
        return std::string(drives_expected) + "; drive " + static_cast<char>('A' + d) +
               " stays valid here, as its byte has more bits set than the editor changes";
      }
    }
    put_bytes(config, valid_drives_offset, bytes);
    return std::nullopt;
  };
  // A backup's letters are the bytes of 0 and 1 its dump showed them for.
  field.restore = [](Configuration& config, std::string_view text) -> std::optional<std::string> {
    std::vector<std::uint8_t> bytes;
    if (const auto given = read_hex_bytes(text); given && given->size() == drive_count) {
      bytes = *given;
    } else if (const auto wanted = wanted_drives(text)) {
      for (const bool valid : *wanted) bytes.push_back(valid ? 1 : 0);
    } else {
      return std::string(drives_expected) + ", or 26 bytes in hexadecimal, one a drive";
    }
    put_bytes(config, valid_drives_offset, bytes);
    return std::nullopt;
  };
  return field;
}

// A path as the editor stores it (its characters, a 0 byte, an LF) shows its characters, and
// keeps what lies behind the LF, as the editor leaves it. Other bytes, which only a restore or a
// change outside the program leave, show as they are: up to the first LF where no 0 byte is in
// front of it, and all 66 where the field holds no LF. Neither can be a path the editor stores,
// which holds no LF and is at most 64 characters long.
ConfigField path_field(std::size_t menu_line, std::uint16_t offset) {
  ConfigField field;
  field.name = menu_name(menu_line);
  field.offset = offset;
  field.length = path_field_length;
  field.show = [offset](const ConfigImage& image) {
    const auto stored = image.edat_span(offset, path_field_length);
    const auto lf = std::find(stored.begin(), stored.end(), std::uint8_t{0x0A});
    const auto before = static_cast<std::size_t>(lf - stored.begin());
    if (lf == stored.end()) return quoted_bytes(stored);
    if (before == 0 || stored[before - 1] != 0) return quoted_bytes(stored.first(before + 1));
    return quoted_bytes(stored.first(before - 1));
  };
  field.apply = [offset](Configuration& config,
                         std::string_view text) -> std::optional<std::string> {
    const auto typed = typed_line(unquoted(text), path_capacity);
    if (!typed) return "a path of at most 64 printable characters, in quotes";
    // The rest of the old path stays behind the LF, as the editor leaves it.
    put_bytes(config, offset, stored_path(as_chars(*typed)));
    return std::nullopt;
  };
  field.restore = [offset, apply = field.apply](
                      Configuration& config, std::string_view text) -> std::optional<std::string> {
    if (!is_quoted(text)) return apply(config, text);
    const BytesFromText read = bytes_from_text(unquoted(text));
    const auto& bytes = read.bytes;
    const auto lf = std::find(bytes.begin(), bytes.end(), std::uint8_t{0x0A});
    if (read.expected || bytes.size() > path_field_length ||
        (lf != bytes.end() && lf + 1 != bytes.end()) ||
        (lf == bytes.end() && bytes.size() > path_capacity && bytes.size() != path_field_length)) {
      return "a path in quotes: at most 64 characters, the field's bytes up to its first LF, or "
             "all 66 of a field without one";
    }
    if (lf == bytes.end() && bytes.size() <= path_capacity) {
      put_bytes(config, offset, stored_path(as_chars(bytes)));
    } else {
      put_bytes(config, offset, bytes);
    }
    return std::nullopt;
  };
  return field;
}

}  // namespace

// The numbers 2 and 3 are the HELP and MACRO lines of the menu, and each must stay paired with its
// own offset.
ConfigSection disk_fields() {
  return {"disk",
          {default_name_field(), drives_field(), path_field(2, help_path_offset),
           path_field(3, macro_path_offset)}};
}

}  // namespace qv
