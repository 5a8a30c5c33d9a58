/*
 * Takes file identities from stat data and compares them; lookups by name and by descriptor share
 * one conversion, so their results can be compared with each other.
 */
#include "platform/os/file_identity.h"

#include <sys/stat.h>

namespace qv {

namespace {

bool same_time(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

FileIdentity identity_of(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

std::optional<FileIdentity> identity_at(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return identity_of(st);
}

std::optional<FileIdentity> identity_of(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return identity_of(st);
}

bool same_state(const FileIdentity& a, const FileIdentity& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size &&
         same_time(a.modified, b.modified);
}

bool still_holds(const std::filesystem::path& path, const std::optional<FileIdentity>& expected) {
  const std::optional<FileIdentity> now = identity_at(path);
  // With either side missing, the answer is true only when both are: no file was expected and none
  // is there. A file that appeared or vanished gives false.
  if (!now || !expected) return !now && !expected;
  return same_state(*now, *expected);
}

}  // namespace qv
