#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace qv::test {

// While it lives, files this process writes may grow to at most this many bytes: a full disk
// that root cannot write past either.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit() { lift(); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  void lift();

 private:
  rlimit old_{};
  bool active_ = false;
};

// A small tmpfs mounted on a folder for as long as it lives. Mounting needs root and a system
// that permits it; why it failed is in reason().
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& folder, std::size_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& reason() const { return reason_; }
  bool set_read_only(bool read_only);
  // Gives the disk another size: space freed.
  bool resize(std::size_t bytes);

 private:
  std::filesystem::path folder_;
  std::string options_;
  bool mounted_ = false;
  std::string reason_;
};

// Runs fn in a child process, as the user nobody when this process is root, so that permissions
// hold; the child's exit status is 0 when fn gave true. Nothing when the child could not run.
std::optional<int> run_without_root(const std::function<bool()>& fn);

}  // namespace qv::test
