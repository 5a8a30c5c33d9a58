#include <cstddef>
#include <cstdint>
#include <string_view>

#include "demo_exe/edat_contents.h"
#include "demo_exe/edat_writer.h"

namespace qv::demo {
namespace {

constexpr std::size_t help_path_offset = 0x2F6;
constexpr std::size_t macro_path_offset = 0x33B;
constexpr std::size_t path_field_length = 66;
constexpr std::size_t valid_drives_offset = 0x140C;
constexpr std::size_t default_file_name_offset = 0x142B;

// A path field: the characters, a 0 byte and an LF; the rest of the field stays zero.
void put_path(std::span<std::uint8_t> edat, std::size_t offset, std::string_view path) {
  for (std::size_t i = 0; i < path_field_length; ++i) put_byte(edat, offset + i, 0);
  put_text(edat, offset, path);
  put_byte(edat, offset + path.size() + 1, 0x0A);
}

}  // namespace

void write_disk_parameters(std::span<std::uint8_t> edat) {
  put_path(edat, help_path_offset, "C:\\QV\\HELP\\");
  put_path(edat, macro_path_offset, "C:\\QV\\MACROS\\");
  // Drives A, B and C are valid.
  for (std::size_t drive = 0; drive < 26; ++drive) {
    put_byte(edat, valid_drives_offset + drive, drive < 3 ? 1 : 0);
  }
  // No default file name: a drive byte of 0 and eleven blanks.
  put_byte(edat, default_file_name_offset, 0);
  put_text(edat, default_file_name_offset + 1, "           ");
}

}  // namespace qv::demo
