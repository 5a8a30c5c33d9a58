#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/fcb.h"

// How the editor turns the stored disk parameters into screen text and typed text into them.
namespace qv::disk {

// Whether all eleven name characters are blank: no default file name.
bool name_is_blank(std::span<const std::uint8_t> chars);
// The eight name characters, ".", the three extension characters, all as stored.
std::string name_display_form(std::span<const std::uint8_t> chars);
// A typed default name in file-control-block form; a drive in the text is dropped.
FcbName parse_default_name(std::string_view typed);

// The letters of the valid drives, A to Z, each followed by ",".
std::string drive_letters(std::span<const std::uint8_t> drives);

// The stored path as it is shown: the bytes before the LF, its 0 byte included, never more
// than the field.
std::span<const std::uint8_t> shown_path(std::span<const std::uint8_t> field);
// What a typed path is stored as: its characters, a 0 byte and an LF.
std::vector<std::uint8_t> stored_path(std::string_view typed);

}  // namespace qv::disk
