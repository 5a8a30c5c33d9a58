/*
 * Converts between the stored bytes of the disk settings and their text forms, without touching
 * the configuration itself. The menu editor and the named configuration fields both call these
 * functions, so a change here alters both.
 */
#include "editors/disk/disk_encodings.h"

#include <algorithm>

#include "editors/disk/disk_layout.h"

namespace qv::disk {

// An empty span also counts as blank.
bool name_is_blank(std::span<const std::uint8_t> chars) {
  return std::all_of(chars.begin(), chars.end(), [](std::uint8_t c) { return c == ' '; });
}

// The resize forces eleven characters before the dot goes in at index 8, so "REPORT  TXT" becomes
// "REPORT  .TXT".
std::string name_display_form(std::span<const std::uint8_t> chars) {
  std::string form(chars.begin(), chars.end());
  form.resize(file_name_length, ' ');
  form.insert(FcbName::name_length, 1, '.');
  return form;
}

FcbName parse_default_name(std::string_view typed) {
  // The ";" ends the parse, so nothing behind the typed text can be taken for part of it.
  std::string text(typed);
  text += ';';
  Fcb fcb;
  parse_file_name(text, fcb, 0);
  return fcb.name;
}

std::string drive_letters(std::span<const std::uint8_t> drives) {
  std::string letters;
  for (std::size_t d = 0; d < drives.size() && d < drive_count; ++d) {
    if (drives[d] == 0) continue;
    letters += static_cast<char>('A' + d);
    letters += ',';
  }
  return letters;
}

// Without an LF the search stops at the end of the bounded field, and all of it is returned.
std::span<const std::uint8_t> shown_path(std::span<const std::uint8_t> field) {
  const auto bounded = field.first(std::min(field.size(), path_field_length));
  const auto lf = std::find(bounded.begin(), bounded.end(), std::uint8_t{0x0A});
  return bounded.first(static_cast<std::size_t>(lf - bounded.begin()));
}

// Text beyond 64 characters is cut before the two end bytes are added, so the result has 2 to 66
// bytes and fits a path field.
std::vector<std::uint8_t> stored_path(std::string_view typed) {
  std::vector<std::uint8_t> bytes(typed.begin(), typed.end());
  bytes.resize(std::min<std::size_t>(bytes.size(), path_capacity));
  bytes.push_back(0);
  bytes.push_back(0x0A);
  return bytes;
}

}  // namespace qv::disk
