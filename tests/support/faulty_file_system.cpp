#include "support/faulty_file_system.h"

namespace qv::test {

namespace {

class ShortFile final : public OpenFile {
 public:
  ShortFile(std::unique_ptr<OpenFile> inner, std::size_t limit)
      : inner_(std::move(inner)), limit_(limit) {}
  std::uint32_t size() const override { return inner_->size(); }
  std::size_t read(std::uint32_t offset, std::span<std::uint8_t> into) override {
    return inner_->read(offset, into.first(std::min(into.size(), limit_)));
  }
  OpenFile& inner() { return *inner_; }

 private:
  std::unique_ptr<OpenFile> inner_;
  std::size_t limit_;
};

}  // namespace

std::unique_ptr<OpenFile> FaultyFileSystem::open(std::uint8_t drive, const FcbName& name) {
  auto file = inner_.open(drive, name);
  if (file && short_limit_ && name.host_name() == short_name_) {
    return std::make_unique<ShortFile>(std::move(file), *short_limit_);
  }
  return file;
}

bool FaultyFileSystem::write_file(std::uint8_t drive, const FcbName& name,
                                  std::span<const std::uint8_t> bytes) {
  ++writes_;
  if (fail_writes_) return false;
  return inner_.write_file(drive, name, bytes);
}

bool FaultyFileSystem::replace_contents(OpenFile& file, std::span<const std::uint8_t> bytes) {
  ++writes_;
  if (fail_writes_) return false;
  if (auto* short_file = dynamic_cast<ShortFile*>(&file)) {
    return inner_.replace_contents(short_file->inner(), bytes);
  }
  return inner_.replace_contents(file, bytes);
}

}  // namespace qv::test
