/*
 * Converts between a generated executable and the in-memory configuration. load_image() keeps just
 * the header and the last tail_length bytes, with the numbers that locate them; saved_file() lays
 * both over the original bytes, which supply everything between.
 */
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
  // The difference is kept modulo 65536: address 0x0100 with index 0x0200 gives 0xFF00.
  image.target_delta = static_cast<std::uint16_t>(options.self_addr - options.edat_index);
  image.write_length = write_length_for(image.file_size);
  return config;
}

std::vector<std::uint8_t> saved_file(const Configuration& config,
                                     std::span<const std::uint8_t> original) {
  const ConfigImage& image = config.image;
  // The result ends where the written tail ends, whatever the original's length; bytes that
  // nothing covers are zero.
  std::vector<std::uint8_t> bytes(image.tail_offset + std::size_t{image.write_length});
  std::copy_n(original.begin(), std::min(original.size(), bytes.size()), bytes.begin());
  // Header and tail go on after the original, so that the edited bytes win.
  std::copy(image.header_image.begin(), image.header_image.end(), bytes.begin());
  std::copy_n(image.tail_image.begin(), image.write_length,
              bytes.begin() + static_cast<std::ptrdiff_t>(image.tail_offset));
  return bytes;
}

}  // namespace qv::test
