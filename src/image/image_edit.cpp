#include "image/image_edit.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <tuple>

namespace qv {

namespace {

// Appends the places where two runs of bytes differ, numbered from base.
void add_differences(std::span<const std::uint8_t> from, std::span<const std::uint8_t> to,
                     std::uint32_t base,
                     std::vector<std::pair<std::uint32_t, std::uint8_t>>& changes) {
  auto a = from.begin();
  auto b = to.begin();
  while (true) {
    std::tie(a, b) = std::mismatch(a, from.end(), b, to.end());
    if (a == from.end()) return;
    changes.emplace_back(base + static_cast<std::uint32_t>(a - from.begin()), *b);
    ++a;
    ++b;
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
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  const auto mix = [&hash](std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes.data() + at, sizeof word);
      hash = (hash ^ word) * 0x100000001b3ULL;
      hash ^= hash >> 29;
    }
    for (; at < bytes.size(); ++at) hash = (hash ^ bytes[at]) * 0x100000001b3ULL;
  };
  mix(image.header_image);
  mix(std::span(image.tail_image).first(tail_length));
  return hash;
}

}  // namespace qv
