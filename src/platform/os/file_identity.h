#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <optional>

namespace qv {

// What tells one state of a file's content from another without reading it: which file it is
// (device and inode), its size and when its content last changed, to the nanosecond where the
// file system keeps it. The change time is left out: a chmod changes it too, and making a
// read-only executable writable to save it again is no one else's save.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
};

// The file a name reaches (a symbolic link is followed); nothing when there is none.
std::optional<FileIdentity> identity_at(const std::filesystem::path& path);
// The file an open descriptor holds.
std::optional<FileIdentity> identity_of(int fd);
// The file a status taken already describes.
FileIdentity identity_of(const struct stat& st);

// The same file with the same content.
bool same_state(const FileIdentity& a, const FileIdentity& b);

// Whether a name still reaches a file in the state it was seen in, or, where none was expected,
// still reaches none.
bool still_holds(const std::filesystem::path& path, const std::optional<FileIdentity>& expected);

}  // namespace qv
