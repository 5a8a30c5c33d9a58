#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace qv {

// Far more than a person writes or a tool generates for one run, small enough to hold in memory
// without a thought.
inline constexpr std::size_t key_script_size_limit = std::size_t{4} << 20;

struct ScriptFileText {
  bool ok = false;
  std::string text;   // the whole file, when ok
  std::string error;  // what is wrong, for a message that names the file, when not
};

// The name "-" stands for standard input, as it does for most tools that read a file.
bool is_standard_input(const std::filesystem::path& path);
// The name a message gives the file.
std::string script_file_name(const std::filesystem::path& path);

// Reads a key script or a text whole. Anything but a regular readable file of at most `limit`
// bytes is refused without reading past the limit: a device, a pipe or a folder is no script.
// Standard input ("-") is read whatever it is, to the same limit, so that a pipeline may give it.
ScriptFileText read_script_file(const std::filesystem::path& path,
                                std::size_t limit = key_script_size_limit);

}  // namespace qv
