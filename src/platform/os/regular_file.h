#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

namespace qv {

// What a file of this kind is, for a message that refuses it where a regular file is needed;
// nothing for a regular file.
std::optional<std::string> not_regular(const struct stat& info);

// Opens an existing regular file for reading. Nothing else is opened for long enough to wait on
// it: a pipe without a writer, a terminal or a device is opened without blocking and refused at
// once. The descriptor, or -1 with what is wrong in `error` (the host's words where it has them).
int open_regular_file(const std::filesystem::path& path, std::string& error);

// An opened file as its opening found it, for the checks of a replacement that would otherwise
// look the name up again: the descriptor, the status, and whether the name was a symbolic link.
struct FileOpening {
  int fd = -1;
  struct stat status {};
  bool through_link = false;
};
// The same, with the file's status as the check found it and whether the name was a link.
int open_regular_file(const std::filesystem::path& path, std::string& error, FileOpening& opened);

}  // namespace qv
