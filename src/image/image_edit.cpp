#include "image/image_edit.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace qv {

namespace {

// Appends the places where two runs of bytes of one length differ, numbered from base. Blocks
// are compared whole first, as two copies of an image mostly differ in a few bytes.
void add_differences(std::span<const std::uint8_t> from, std::span<const std::uint8_t> to,
                     std::uint32_t base,
                     std::vector<std::pair<std::uint32_t, std::uint8_t>>& changes) {
  constexpr std::size_t block = 256;
  for (std::size_t start = 0; start < from.size(); start += block) {
    const std::size_t length = std::min(block, from.size() - start);
    if (std::memcmp(from.data() + start, to.data() + start, length) == 0) continue;
    for (std::size_t i = start; i < start + length; ++i) {
      if (from[i] != to[i]) changes.emplace_back(base + static_cast<std::uint32_t>(i), to[i]);
    }
  }
}

}  // namespace

ImageEdit ImageEdit::between(const ConfigImage& from, const ConfigImage& to) {
  ImageEdit edit;
  add_differences(from.header_image, to.header_image, 0, edit.changes_);
  add_differences(from.tail_image, to.tail_image, header_length, edit.changes_);
  edit.new_length_ = from.write_length != to.write_length;
  edit.write_length_ = to.write_length;
  return edit;
}

void ImageEdit::apply(ConfigImage& image) const {
  for (const auto& [at, value] : changes_) {
    if (at < header_length) {
      image.header_image[at] = value;
    } else if (at - header_length < image.tail_image.size()) {
      image.tail_image[at - header_length] = value;
    }
  }
  if (new_length_) image.write_length = write_length_;
}

std::uint64_t image_fingerprint(const ConfigImage& image) {
  // Four lanes of words side by side, so that the multiplications do not wait on one another.
  std::uint64_t lanes[4] = {0xcbf29ce484222325ULL, 0x84222325cbf29ce4ULL, 0x9e3779b97f4a7c15ULL,
                            0x7f4a7c159e3779b9ULL};
  constexpr std::uint64_t prime = 0x100000001b3ULL;
  const auto mix = [&](std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    for (; at + sizeof lanes <= bytes.size(); at += sizeof lanes) {
      std::uint64_t words[4];
      std::memcpy(words, bytes.data() + at, sizeof words);
      for (int i = 0; i < 4; ++i) lanes[i] = (lanes[i] ^ words[i]) * prime;
    }
    for (; at < bytes.size(); ++at) lanes[0] = (lanes[0] ^ bytes[at]) * prime;
  };
  mix(image.header_image);
  mix(std::span(image.tail_image).first(tail_length));
  std::uint64_t hash = 0;
  for (const std::uint64_t value : lanes) hash = ((hash ^ value) * prime) ^ (value >> 29);
  return hash;
}

}  // namespace qv
