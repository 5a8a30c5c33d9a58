#include "support/image_fixture.h"

#include <algorithm>

namespace qv::test {

Configuration load_image(const demo::Options& options) {
  const auto exe = demo::make_demo_exe(options);
  Configuration config;
  ConfigImage& image = config.image;
  std::copy_n(exe.begin(), header_length, image.header_image.begin());
  image.file_size = static_cast<std::uint32_t>(exe.size());
  image.tail_offset = image.file_size - tail_length;
  std::copy_n(exe.begin() + image.tail_offset, tail_length, image.tail_image.begin());
  image.edat_index = options.edat_index;
  image.target_delta = static_cast<std::uint16_t>(options.self_addr - options.edat_index);
  image.write_length = write_length_for(image.file_size);
  return config;
}

}  // namespace qv::test
