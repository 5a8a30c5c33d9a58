#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "image/area_table.h"
#include "platform/os/host_file_system.h"
#include "shell/target_file.h"

namespace qv::test {

// Where EDAT bytes of an executable lie in its file, as the program's own load finds them: for
// the tests that plant a value no editor would write.
class FileEdat {
 public:
  explicit FileEdat(const std::filesystem::path& file) {
    const auto opened = HostFileSystem::open_path(file);
    EXPECT_TRUE(opened && !read_image(*opened, image_)) << file;
  }
  // The file index of an EDAT offset.
  std::size_t index(std::uint16_t offset) const {
    return image_.tail_offset + image_.edat_index + offset;
  }
  // The file index of the first byte of a variable area.
  std::size_t area_index(edat::Area area) const {
    const std::span<const std::uint8_t> bytes = area_bytes(image_, area);
    return image_.tail_offset + static_cast<std::size_t>(bytes.data() - image_.tail_image.data());
  }

 private:
  ConfigImage image_;
};

}  // namespace qv::test
