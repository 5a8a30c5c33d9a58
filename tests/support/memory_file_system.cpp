/*
 * Keeps files as byte vectors in a map and serves them through the file system interface. An open
 * handle holds only a reference to this object and a name, and looks the bytes up at each read, so
 * a later store shows through it; the object must outlive its handles. write_file and
 * replace_contents both end in store, where protection is checked and the write hook called.
 */
#include "support/memory_file_system.h"

#include <algorithm>

#include "platform/os/host_file_system.h"

namespace qv::test {

namespace {

// An open file reads the contents its name has at the time of the read, as the host's open
// file reads the file it was opened on.
class MemoryOpenFile final : public OpenFile {
 public:
  // The size is taken once, at opening, and does not follow later writes. bytes() uses files_ and
  // name_, so size_ must stay declared after both.
  MemoryOpenFile(const MemoryFileSystem& files, std::string name)
      : files_(files), name_(std::move(name)), size_(static_cast<std::uint32_t>(bytes().size())) {}

  std::uint32_t size() const override { return size_; }
  std::size_t read(std::uint32_t offset, std::span<std::uint8_t> into) override {
    const auto& all = bytes();
    // This test also keeps the subtraction below from wrapping. With 10 bytes stored, offset 8 and
    // room for 4, n is min(4, 2) = 2.
    if (offset >= all.size()) return 0;
    const std::size_t n = std::min(into.size(), all.size() - offset);
    std::copy_n(all.begin() + offset, n, into.begin());
    return n;
  }
  const std::string& name() const { return name_; }

 private:
  const MemoryFileSystem::Bytes& bytes() const {
    static const MemoryFileSystem::Bytes none;
    const auto* found = files_.find(name_);
    return found != nullptr ? *found : none;
  }

  const MemoryFileSystem& files_;
  std::string name_;
  std::uint32_t size_;
};

// In an FCB 0 is the default drive and 1 is A; the default here is A.
bool on_drive_a(std::uint8_t drive) {
  return drive == 0 || drive == 1;
}

}  // namespace

const MemoryFileSystem::Bytes* MemoryFileSystem::find(const std::string& name) const {
  const auto it = files_.find(name);
  return it == files_.end() ? nullptr : &it->second;
}

std::unique_ptr<OpenFile> MemoryFileSystem::open(std::uint8_t drive, const FcbName& name) {
  if (!on_drive_a(drive) || !HostFileSystem::is_valid_name(name)) return nullptr;
  if (find(name.host_name()) == nullptr) return nullptr;
  return std::make_unique<MemoryOpenFile>(*this, name.host_name());
}

bool MemoryFileSystem::write_file(std::uint8_t drive, const FcbName& name,
                                  std::span<const std::uint8_t> bytes) {
  if (!on_drive_a(drive) || !HostFileSystem::is_valid_name(name)) return false;
  return store(name.host_name(), bytes);
}

bool MemoryFileSystem::replace_contents(OpenFile& file, const ContentWriter& write) {
  auto* mine = dynamic_cast<MemoryOpenFile*>(&file);
  if (mine == nullptr) return false;
  class Collector final : public FileWriter {
   public:
    bool write(std::span<const std::uint8_t> bytes) override {
      content.insert(content.end(), bytes.begin(), bytes.end());
      return true;
    }
    Bytes content;
  } collector;
  // The new contents are gathered in full first, so a writer that returns false leaves the stored
  // file as it was.
  return write(collector) && store(mine->name(), collector.content);
}

bool MemoryFileSystem::is_same_file(const OpenFile& file, std::uint8_t drive, const FcbName& name) {
  const auto* mine = dynamic_cast<const MemoryOpenFile*>(&file);
  return mine != nullptr && on_drive_a(drive) && mine->name() == name.host_name();
}

bool MemoryFileSystem::store(const std::string& name, std::span<const std::uint8_t> bytes) {
  // Tested before files_[name], which would create an empty entry for a new name.
  if (protected_.contains(name)) return false;
  Bytes& stored = files_[name];
  stored.assign(bytes.begin(), bytes.end());
  if (on_write_) on_write_(name, stored);
  return true;
}

}  // namespace qv::test
