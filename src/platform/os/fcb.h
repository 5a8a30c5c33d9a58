#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// A file name as the file services take it: 8 name and 3 extension characters, blank-padded,
// no dot, with a drive byte in front (0 = the current drive, 1 = A, 2 = B, ...).
struct FcbName {
  static constexpr std::size_t name_length = 8;
  static constexpr std::size_t ext_length = 3;
  std::array<std::uint8_t, 11> chars{};

  static FcbName from(std::string_view eleven);  // shorter input is blank-padded
  std::string_view name_part() const;            // the 8 name characters, blanks included
  std::string_view ext_part() const;             // the 3 extension characters
  // "NAME.EXT" with the padding blanks dropped; "NAME" alone when the extension is blank.
  std::string host_name() const;
  bool operator==(const FcbName&) const = default;
};

struct Fcb {
  std::uint8_t drive = 0;
  FcbName name;
};

// Option bits of the parse service.
inline constexpr std::uint8_t parse_skip_separators = 0x01;
inline constexpr std::uint8_t parse_keep_drive = 0x02;
inline constexpr std::uint8_t parse_keep_name = 0x04;
inline constexpr std::uint8_t parse_keep_extension = 0x08;

struct ParseResult {
  std::size_t consumed = 0;  // characters of the text taken by the name
  std::uint8_t code = 0;     // 0 plain, 1 wildcards present, 0xFF drive letter not valid
};

// The file-name parse service: reads a drive, a name and an extension from the front of `text`
// into `fcb`. Leading blanks and tabs are skipped; leading separators only with
// parse_skip_separators. A part the text does not give is kept or blanked according to the
// option bits. "*" fills the rest of its part with "?"; letters become upper case; a name is at
// most 8 and an extension at most 3 characters, further characters are passed over.
ParseResult parse_file_name(std::string_view text, Fcb& fcb, std::uint8_t options);

}  // namespace qv
