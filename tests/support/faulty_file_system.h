#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/os/file_system.h"

namespace qv::test {

// Wraps the real file services so that a test can make them fail the way disks do: a file that
// reads short, a create or a write that fails, at once or part of the way through.
class FaultyFileSystem final : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  // Reads of the named host file ("QV.EXE", "QVFLAGS.SAV") deliver at most this many bytes,
  // after the first whole_reads reads of each opening, which deliver all. Only files opened
  // afterwards read short, and only while the file system lives.
  void read_short(const std::string& host_name, std::size_t max_bytes, int whole_reads = 0) {
    short_name_ = host_name;
    short_limit_ = max_bytes;
    whole_reads_ = whole_reads;
  }
  // Files opened before read whole from now on.
  void end_short_reads() { short_limit_.reset(); }
  void fail_writes(bool fail) { fail_writes_ = fail; }
  // A replacement of an open file fails once this many bytes of it are written, after they
  // have gone to the real file services.
  void fail_replacement_after(std::optional<std::size_t> bytes) { fail_after_ = bytes; }
  int writes_attempted() const { return writes_; }
  // The next replacement of an open file runs this once its new content is written, before it
  // takes the old file's place: another program at the file at the worst moment.
  void during_next_replacement(std::function<void()> change) { change_ = std::move(change); }

  std::uint8_t current_drive() const override { return inner_.current_drive(); }
  std::unique_ptr<OpenFile> open(std::uint8_t drive, const FcbName& name) override;
  bool write_file(std::uint8_t drive, const FcbName& name,
                  std::span<const std::uint8_t> bytes) override;
  bool replace_contents(OpenFile& file, const ContentWriter& write) override;
  bool is_same_file(const OpenFile& file, std::uint8_t drive, const FcbName& name) override;
  FileChange change_since_read(const OpenFile& file) override;
  void accept_replacing(OpenFile& file) override;

 private:
  FileSystem& inner_;
  std::string short_name_;
  std::optional<std::size_t> short_limit_;
  int whole_reads_ = 0;
  bool fail_writes_ = false;
  std::optional<std::size_t> fail_after_;
  int writes_ = 0;
  std::function<void()> change_;
};

}  // namespace qv::test
