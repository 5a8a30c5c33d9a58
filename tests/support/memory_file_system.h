#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/os/file_system.h"

namespace qv::test {

// Drive A held in memory, for runs that must not touch the disk (fuzzing, long soaks). Names are
// the host names of the 8 + 3 names ("QV.EXE"); any other drive has no files.
class MemoryFileSystem final : public FileSystem {
 public:
  using Bytes = std::vector<std::uint8_t>;

  void put(const std::string& name, Bytes bytes) { files_[name] = std::move(bytes); }
  const Bytes* find(const std::string& name) const;
  // Writes to this name fail, as to a read-only file.
  void protect(const std::string& name) { protected_.insert(name); }
  // Called after every write that succeeded, with the name and the new contents.
  void on_write(std::function<void(const std::string&, const Bytes&)> hook) {
    on_write_ = std::move(hook);
  }

  std::uint8_t current_drive() const override { return 0; }
  std::unique_ptr<OpenFile> open(std::uint8_t drive, const FcbName& name) override;
  bool write_file(std::uint8_t drive, const FcbName& name,
                  std::span<const std::uint8_t> bytes) override;
  bool replace_contents(OpenFile& file, const ContentWriter& write) override;
  bool is_same_file(const OpenFile& file, std::uint8_t drive, const FcbName& name) override;

 private:
  bool store(const std::string& name, std::span<const std::uint8_t> bytes);

  std::map<std::string, Bytes> files_;
  std::set<std::string> protected_;
  std::function<void(const std::string&, const Bytes&)> on_write_;
};

}  // namespace qv::test
