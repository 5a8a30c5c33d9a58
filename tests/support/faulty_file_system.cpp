/*
 * Passes file calls on to the wrapped file system and injects the faults a test has set on the
 * way. Short reads come from a wrapper put around the file when it is opened, so later calls must
 * unwrap it before the inner file system sees it. Failing replacements come from a writer with a
 * byte budget, placed between the content and the real writer.
 */
#include "support/faulty_file_system.h"

#include <algorithm>
#include <utility>

namespace qv::test {

namespace {

// Reads short while the file system says so, so that a test may end the fault.
class ShortFile final : public OpenFile {
 public:
  ShortFile(std::unique_ptr<OpenFile> inner, const std::optional<std::size_t>& limit,
            int whole_reads)
      : inner_(std::move(inner)), limit_(limit), whole_reads_(whole_reads) {}
  std::uint32_t size() const override { return inner_->size(); }
  std::size_t read(std::uint32_t offset, std::span<std::uint8_t> into) override {
    // With whole_reads 1, the first read is whole and the second is cut to the limit. The count
    // also falls while there is no limit; below zero it means the same as zero.
    if (whole_reads_ > 0 || !limit_) {
      --whole_reads_;
      return inner_->read(offset, into);
    }
    return inner_->read(offset, into.first(std::min(into.size(), *limit_)));
  }
  OpenFile& inner() { return *inner_; }
  const OpenFile& inner() const { return *inner_; }

 private:
  std::unique_ptr<OpenFile> inner_;
  // A reference to the file system's own setting, which is how ending the fault reaches files
  // already open; the count of whole reads is a copy for each opening.
  const std::optional<std::size_t>& limit_;
  int whole_reads_;
};

OpenFile& unwrapped(OpenFile& file) {
  auto* short_file = dynamic_cast<ShortFile*>(&file);
  return short_file != nullptr ? short_file->inner() : file;
}

const OpenFile& unwrapped(const OpenFile& file) {
  const auto* short_file = dynamic_cast<const ShortFile*>(&file);
  return short_file != nullptr ? short_file->inner() : file;
}

// Passes writes on until a number of bytes has gone through, then fails.
class FailingWriter final : public FileWriter {
 public:
  FailingWriter(FileWriter& inner, std::size_t budget) : inner_(inner), budget_(budget) {}
  bool write(std::span<const std::uint8_t> bytes) override {
    // With a budget of 10, two writes of 6 pass on 6 and then 4 bytes, and the second one fails. A
    // write that ends exactly on the budget still succeeds.
    const std::size_t now = std::min(bytes.size(), budget_);
    budget_ -= now;
    if (!inner_.write(bytes.first(now))) return false;
    return now == bytes.size();
  }

 private:
  FileWriter& inner_;
  std::size_t budget_;
};

}  // namespace

std::unique_ptr<OpenFile> FaultyFileSystem::open(std::uint8_t drive, const FcbName& name) {
  auto file = inner_.open(drive, name);
  if (file && short_limit_ && name.host_name() == short_name_) {
    return std::make_unique<ShortFile>(std::move(file), short_limit_, whole_reads_);
  }
  return file;
}

bool FaultyFileSystem::write_file(std::uint8_t drive, const FcbName& name,
                                  std::span<const std::uint8_t> bytes) {
  // Counted before the fault is applied, so refused writes are included.
  ++writes_;
  if (fail_writes_) return false;
  return inner_.write_file(drive, name, bytes);
}

bool FaultyFileSystem::replace_contents(OpenFile& file, const ContentWriter& write) {
  ++writes_;
  if (fail_writes_) return false;
  // Taken out before the inner call, so it serves one replacement even if that one fails. A
  // replacement refused just above leaves it waiting for the next.
  std::function<void()> change = std::exchange(change_, nullptr);
  const ContentWriter changing = [&write, &change](FileWriter& writer) {
    const bool written = write(writer);
    if (change) change();
    return written;
  };
  if (!fail_after_) return inner_.replace_contents(unwrapped(file), changing);
  const std::size_t budget = *fail_after_;
  return inner_.replace_contents(unwrapped(file), [&changing, budget](FileWriter& writer) {
    FailingWriter failing(writer, budget);
    return changing(failing);
  });
}

FileChange FaultyFileSystem::change_since_read(const OpenFile& file) {
  return inner_.change_since_read(unwrapped(file));
}

void FaultyFileSystem::accept_replacing(OpenFile& file) {
  inner_.accept_replacing(unwrapped(file));
}

bool FaultyFileSystem::is_same_file(const OpenFile& file, std::uint8_t drive, const FcbName& name) {
  return inner_.is_same_file(unwrapped(file), drive, name);
}

}  // namespace qv::test
