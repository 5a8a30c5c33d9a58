#include "image/config_image.h"

namespace qv {

std::span<std::uint8_t> ConfigImage::edat_span(std::uint16_t offset, std::size_t length) {
  const std::size_t i = edat_field(offset);
  if (i > tail_image.size() || length > tail_image.size() - i) return {};
  return std::span(tail_image).subspan(i, length);
}

std::span<const std::uint8_t> ConfigImage::edat_span(std::uint16_t offset,
                                                     std::size_t length) const {
  const std::size_t i = edat_field(offset);
  if (i > tail_image.size() || length > tail_image.size() - i) return {};
  return std::span(tail_image).subspan(i, length);
}

std::span<std::uint8_t> ConfigImage::target_span(TargetAddr addr, std::size_t length) {
  const std::size_t i = target_to_index(addr);
  if (i > tail_image.size() || length > tail_image.size() - i) return {};
  return std::span(tail_image).subspan(i, length);
}

std::span<const std::uint8_t> ConfigImage::target_span(TargetAddr addr, std::size_t length) const {
  const std::size_t i = target_to_index(addr);
  if (i > tail_image.size() || length > tail_image.size() - i) return {};
  return std::span(tail_image).subspan(i, length);
}

std::uint16_t ConfigImage::header_word(std::size_t offset) const {
  if (offset + 1 >= header_image.size()) return 0;
  return static_cast<std::uint16_t>(header_image[offset] | (header_image[offset + 1] << 8));
}

void ConfigImage::set_header_word(std::size_t offset, std::uint16_t value) {
  if (offset + 1 >= header_image.size()) return;
  header_image[offset] = static_cast<std::uint8_t>(value & 0xFF);
  header_image[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t write_length_for(std::uint32_t file_size) {
  constexpr std::uint32_t page = 512;
  if (file_size % page == 0) return tail_length;
  return static_cast<std::uint16_t>(tail_length + page - file_size % page);
}

}  // namespace qv
