#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/config_image.h"
#include "shell/editor.h"
#include "support/editor_ownership.h"

namespace qv::test {

// What must hold of the image after every key: the area table chains (starts and lengths add up
// to region_length) and the region lies inside the tail and inside what a save writes. Empty
// when it holds, otherwise what is wrong.
std::string area_table_fault(const ConfigImage& image);

// Remembers the image and tells whether a later image differs from it anywhere but in what the
// editors given own (ownership_of), the area table and the header's size fields. The areas that
// no editor owns must keep their bytes wherever they have moved.
class OwnedFieldGuard {
 public:
  explicit OwnedFieldGuard(std::span<const EditorEntry> editors) : owned_(ownership_of(editors)) {}

  void remember(const Configuration& config);
  // Empty when every change lies in an owned field and a change set config_modified (or
  // gave back the image config_modified was last clear over).
  std::string unowned_change(const Configuration& config) const;

 private:
  struct Snapshot {
    std::array<std::uint8_t, header_length> header{};
    std::vector<std::uint8_t> before_region;  // the tail up to the area table's end
    std::array<std::vector<std::uint8_t>, 16> areas;
    std::array<std::uint8_t, 16> marks{};  // the byte behind each area but the last
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot take(const ConfigImage& image) const;

  EditorOwnership owned_;
  Snapshot last_;
  bool have_last_ = false;
  // The image as it was when config_modified was last seen clear: an editor that takes a
  // refused change back may clear the flag again, but only over exactly that image.
  Snapshot clean_;
  bool have_clean_ = false;
};

}  // namespace qv::test
