#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "image/config_image.h"

namespace qv {

// The bytes by which one configuration image differs from another: what a change made to one
// copy of a file, kept to make again when the same bytes are read once more, without holding
// either image. Copies that take the same change compare equal, so one edit can serve them all.
class ImageEdit {
 public:
  static ImageEdit between(const ConfigImage& from, const ConfigImage& to);
  bool empty() const { return changes_.empty() && !new_length_; }
  // Gives an image equal to `from` the bytes of `to`.
  void apply(ConfigImage& image) const;
  // Whether every byte the edit changes lies in the tail, at a place the test takes (its index
  // in the tail), and the length written stays as it was.
  template <typename Test>
  bool changes_only(const Test& in_tail) const {
    if (new_length_) return false;
    return std::all_of(changes_.begin(), changes_.end(), [&in_tail](const auto& change) {
      return change.first >= header_length && in_tail(change.first - header_length);
    });
  }
  bool operator==(const ImageEdit&) const = default;

 private:
  // A place in the header, or header_length on into the tail, and its new byte.
  std::vector<std::pair<std::uint32_t, std::uint8_t>> changes_;
  bool new_length_ = false;
  std::uint16_t write_length_ = 0;
};

// A check of the bytes an image was read with (header and tail), to tell when a file read again
// no longer holds them; a word at a time, as every file of a batch is read twice.
std::uint64_t image_fingerprint(const ConfigImage& image);

}  // namespace qv
