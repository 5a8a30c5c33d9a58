#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// How the targets that take more than one thing from their input split it. Every target reads
// its input front to back; what is missing reads as 0 or empty.
namespace qv::fuzz {

class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}

  std::uint8_t byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
  // A count byte and that many bytes.
  std::vector<std::uint8_t> counted() {
    const std::size_t n = byte();
    const std::size_t take = std::min(n, bytes_.size() - at_);
    std::vector<std::uint8_t> out(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                                  bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + take));
    at_ += take;
    return out;
  }
  std::vector<std::uint8_t> rest() {
    std::vector<std::uint8_t> out(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), bytes_.end());
    at_ = bytes_.size();
    return out;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// The same layouts, written: the seed maker builds inputs with these.
inline void put_counted(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
  out.push_back(static_cast<std::uint8_t>(bytes.size()));
  out.insert(out.end(), bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 255));
}

}  // namespace qv::fuzz
