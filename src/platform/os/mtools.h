#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qv {

// The Debian package that holds the tool which copies files in and out of FAT images.
inline constexpr const char* mtools_package = "mtools";

// mcopy, found on PATH as a shell would find it: a regular file the user may run. Nothing when
// it is not installed.
std::optional<std::filesystem::path> find_mcopy();

struct ToolRun {
  bool started = false;
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::vector<std::uint8_t> out;
  bool out_too_long = false;  // it wrote more than the limit allowed
  std::string err;            // its first line of complaint, for a message
};

// The name under which the tool finds the image given to run_mcopy, with the file system's
// offset in bytes: no path of the user's is parsed by the tool.
std::string image_argument(std::uint64_t offset);

// Runs mcopy with these arguments (never through a shell), `input` on its standard input, the
// image open on image_fd as its descriptor 3, and keeps at most out_limit bytes of its standard
// output. The user's own configuration cannot
// reach it: HOME names no folder (no ~/.mtoolsrc), MTOOLSRC names an empty file, and the
// environment sets every global flag, which overrides /etc/mtools.conf. Callers name the image
// with -i, so no drive letter of any configuration is used.
ToolRun run_mcopy(const std::filesystem::path& mcopy, int image_fd,
                  const std::vector<std::string>& args, std::span<const std::uint8_t> input,
                  std::size_t out_limit);

}  // namespace qv
