#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace qv {

// Another process that has a file open.
struct FileHolder {
  pid_t pid = 0;
  std::string name;  // its command name, as the process table shows it
};

// The first process other than this one with the file at path open (the same device and
// inode), found through the open files the process table shows of the processes this user may
// look into. Nothing when there is none, or the file is not there.
std::optional<FileHolder> other_holder(const std::filesystem::path& path);

}  // namespace qv
