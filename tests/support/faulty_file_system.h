#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/os/file_system.h"

namespace qv::test {

// Wraps the real file services so that a test can make them fail the way disks do: a file that
// reads short, a create or a write that fails.
class FaultyFileSystem final : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  // Reads of the named host file ("QV.EXE", "QVFLAGS.SAV") deliver at most this many bytes.
  void read_short(const std::string& host_name, std::size_t max_bytes) {
    short_name_ = host_name;
    short_limit_ = max_bytes;
  }
  void fail_writes(bool fail) { fail_writes_ = fail; }
  int writes_attempted() const { return writes_; }

  std::uint8_t current_drive() const override { return inner_.current_drive(); }
  std::unique_ptr<OpenFile> open(std::uint8_t drive, const FcbName& name) override;
  bool write_file(std::uint8_t drive, const FcbName& name,
                  std::span<const std::uint8_t> bytes) override;
  bool replace_contents(OpenFile& file, std::span<const std::uint8_t> bytes) override;

 private:
  FileSystem& inner_;
  std::string short_name_;
  std::optional<std::size_t> short_limit_;
  bool fail_writes_ = false;
  int writes_ = 0;
};

}  // namespace qv::test
