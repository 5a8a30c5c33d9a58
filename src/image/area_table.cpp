#include "image/area_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace qv {

namespace {

constexpr std::size_t page = 512;
constexpr std::size_t last_page_bytes_offset = 2;
constexpr std::size_t page_count_offset = 4;

std::uint16_t start_offset(std::size_t area) {
  return static_cast<std::uint16_t>(edat::area_start + 2 * area);
}
std::uint16_t length_offset(std::size_t area) {
  return static_cast<std::uint16_t>(edat::area_length + 2 * area);
}

std::size_t region_index(const ConfigImage& image) {
  return image.edat_field(edat::region);
}

// Tail index of a position, and whether it lies inside the region (its end included).
bool position_index(const ConfigImage& image, TargetAddr position, std::size_t& index) {
  index = image.target_to_index(position);
  const std::size_t first = region_index(image);
  return index >= first && index <= first + region_length(image);
}

// The owner rule: the last area, in table order, whose start is at or before the position.
std::size_t owner_of(const ConfigImage& image, TargetAddr position) {
  std::size_t owner = 0;
  for (std::size_t i = 0; i < edat::areas; ++i) {
    if (value_of(area_start(image, i)) <= value_of(position)) owner = i;
  }
  return owner;
}

void move_starts_behind(ConfigImage& image, TargetAddr position, int delta) {
  for (std::size_t i = 0; i < edat::areas; ++i) {
    const std::uint16_t start = value_of(area_start(image, i));
    if (start > value_of(position)) {
      image.set_word(start_offset(i), static_cast<std::uint16_t>(start + delta));
    }
  }
}

// Whether the span of length bytes at position lies inside the area that owns its first byte.
bool inside_owner(const ConfigImage& image, TargetAddr position, std::size_t length) {
  std::size_t k = 0;
  if (!position_index(image, position, k)) return false;
  const std::size_t owner = owner_of(image, position);
  const std::size_t owner_end =
      image.target_to_index(area_start(image, owner)) + std::size_t{area_length(image, owner)};
  return k + length <= owner_end;
}

std::uint32_t image_size(const ConfigImage& image) {
  const std::uint32_t last = image.header_word(last_page_bytes_offset);
  const std::uint32_t pages = image.header_word(page_count_offset);
  if (last == 0) return pages * page;
  return pages == 0 ? last : (pages - 1) * page + last;
}

// The header's page count and write length after count more bytes.
struct Growth {
  std::uint32_t pages = 0;
  std::uint16_t last_page_bytes = 0;
  std::size_t write_length = 0;
};

Growth growth_for(const ConfigImage& image, std::uint16_t count) {
  const std::uint32_t size = image_size(image) + count;
  Growth g;
  g.pages = (size + page - 1) / page;
  g.last_page_bytes = static_cast<std::uint16_t>(size % page);
  const std::uint32_t old_pages = image.header_word(page_count_offset);
  const std::uint32_t added = g.pages > old_pages ? g.pages - old_pages : 0;
  g.write_length = image.write_length + added * page;
  // A header that claims more than the file holds adds no pages where the region still grows
  // past what a save writes: the save then writes whole pages more, up to the region's end.
  const std::size_t region_end = region_index(image) + region_length(image) + count;
  if (region_end > g.write_length) {
    g.write_length += (region_end - g.write_length + page - 1) / page * page;
  }
  return g;
}

void check_invariants(const ConfigImage& image) {
  if (!area_table_is_sound(image, tail_capacity)) {
    std::fputs("internal error: the area table no longer matches the region\n", stderr);
    std::abort();
  }
}

}  // namespace

std::uint16_t region_length(const ConfigImage& image) {
  return image.word(edat::region_length);
}

TargetAddr area_start(const ConfigImage& image, std::size_t area) {
  return target_addr(image.word(start_offset(area)));
}

std::uint16_t area_length(const ConfigImage& image, std::size_t area) {
  return image.word(length_offset(area));
}

std::span<std::uint8_t> area_bytes(ConfigImage& image, edat::Area area) {
  return image.target_span(area_start(image, area), area_length(image, area));
}

std::span<const std::uint8_t> area_bytes(const ConfigImage& image, edat::Area area) {
  return image.target_span(area_start(image, area), area_length(image, area));
}

bool area_table_is_sound(const ConfigImage& image, std::size_t limit) {
  if (image.word(edat::area_count) != edat::areas) return false;
  const std::size_t first = region_index(image);
  const std::uint32_t region_addr = value_of(image.index_to_target(first));
  std::uint32_t expected = region_addr;
  // Both word tables lie in EDAT's fixed part, which a load has found inside the tail; read
  // straight from their bytes, as this runs after every change.
  const auto starts = image.edat_span(edat::area_start, 2 * edat::areas);
  const auto lengths = image.edat_span(edat::area_length, 2 * edat::areas);
  const bool whole = starts.size() == 2 * edat::areas && lengths.size() == 2 * edat::areas;
  const auto word = [](std::span<const std::uint8_t> table, std::size_t i) {
    return static_cast<std::uint32_t>(table[2 * i] | table[2 * i + 1] << 8);
  };
  for (std::size_t i = 0; i < edat::areas; ++i) {
    const std::uint32_t start = whole ? word(starts, i) : value_of(area_start(image, i));
    if (start != expected) return false;
    expected +=
        (whole ? word(lengths, i) : area_length(image, i)) + (i + 1 < edat::areas ? 1U : 0U);
    if (expected > 0xFFFF) return false;
  }
  const std::uint32_t length = expected - region_addr;
  if (length != region_length(image)) return false;
  return first + length <= std::min(limit, tail_capacity);
}

bool can_insert(const ConfigImage& image, std::uint16_t count, TargetAddr position) {
  std::size_t k = 0;
  if (!position_index(image, position, k)) return false;
  const std::size_t end = region_index(image) + region_length(image);
  if (end + count > tail_capacity || region_length(image) + std::size_t{count} > 0xFFFF) {
    return false;
  }
  // Every address of the grown region, its end included, must still be a 16-bit TargetAddr.
  const std::size_t region_end_addr =
      value_of(image.index_to_target(region_index(image))) + std::size_t{region_length(image)};
  if (region_end_addr + count > 0xFFFF) return false;
  const Growth growth = growth_for(image, count);
  // The header counts pages in one word, and the next load takes no larger file than that word
  // can count: a growth past either would save a file that no load opens again.
  if (growth.pages > 0xFFFF ||
      std::size_t{image.tail_offset} + growth.write_length > max_executable_size) {
    return false;
  }
  return growth.write_length <= tail_capacity && next_load_finds_edat(image, growth.write_length);
}

bool next_load_finds_edat(const ConfigImage& image, std::size_t write_length) {
  // The next load reads the last tail_length bytes of the file a save leaves, which ends
  // write_length bytes behind tail index 0.
  return write_length <= std::size_t{tail_length} + image.edat_index;
}

bool insert_bytes(Configuration& config, std::uint16_t count, TargetAddr position) {
  ConfigImage& image = config.image;
  if (!can_insert(image, count, position)) return false;
  std::size_t k = 0;
  position_index(image, position, k);
  const std::size_t end = region_index(image) + region_length(image);
  auto& tail = image.tail_image;
  std::copy_backward(tail.begin() + static_cast<std::ptrdiff_t>(k),
                     tail.begin() + static_cast<std::ptrdiff_t>(end),
                     tail.begin() + static_cast<std::ptrdiff_t>(end + count));

  const Growth growth = growth_for(image, count);
  const std::size_t owner = owner_of(image, position);
  image.set_word(edat::region_length, static_cast<std::uint16_t>(region_length(image) + count));
  move_starts_behind(image, position, count);
  image.set_word(length_offset(owner),
                 static_cast<std::uint16_t>(area_length(image, owner) + count));
  config.config_modified = true;

  image.set_header_word(page_count_offset, static_cast<std::uint16_t>(growth.pages));
  image.set_header_word(last_page_bytes_offset, growth.last_page_bytes);
  image.write_length = static_cast<std::uint16_t>(growth.write_length);
  check_invariants(image);
  return true;
}

bool remove_bytes(Configuration& config, std::uint16_t count, TargetAddr position) {
  ConfigImage& image = config.image;
  if (!inside_owner(image, position, count)) return false;
  std::size_t k = 0;
  position_index(image, position, k);
  const std::size_t owner = owner_of(image, position);
  const std::size_t end = region_index(image) + region_length(image);
  auto& tail = image.tail_image;
  std::copy(tail.begin() + static_cast<std::ptrdiff_t>(k + count),
            tail.begin() + static_cast<std::ptrdiff_t>(end),
            tail.begin() + static_cast<std::ptrdiff_t>(k));

  image.set_word(edat::region_length, static_cast<std::uint16_t>(region_length(image) - count));
  move_starts_behind(image, position, -static_cast<int>(count));
  image.set_word(length_offset(owner),
                 static_cast<std::uint16_t>(area_length(image, owner) - count));
  config.config_modified = true;
  check_invariants(image);
  return true;
}

bool replace_bytes(Configuration& config, std::uint16_t old_length, TargetAddr position,
                   std::uint16_t new_length, std::span<const std::uint8_t> source) {
  // Everything is checked before anything moves: the replaced span must lie in one area, and a
  // growth must fit.
  if (source.size() < new_length || !inside_owner(config.image, position, old_length)) {
    return false;
  }
  if (new_length > old_length &&
      !can_insert(config.image, static_cast<std::uint16_t>(new_length - old_length), position)) {
    return false;
  }
  // The source may lie in the tail itself, where the resize would move it.
  const std::vector<std::uint8_t> bytes(source.begin(), source.begin() + new_length);
  if (new_length > old_length) {
    insert_bytes(config, static_cast<std::uint16_t>(new_length - old_length), position);
  } else if (new_length < old_length) {
    remove_bytes(config, static_cast<std::uint16_t>(old_length - new_length), position);
  }
  config.config_modified = true;
  const auto target = config.image.target_span(position, new_length);
  std::copy(bytes.begin(), bytes.end(), target.begin());
  return true;
}

bool replace_area(Configuration& config, edat::Area area, std::span<const std::uint8_t> contents) {
  const auto old = area_bytes(std::as_const(config.image), area);
  if (std::equal(old.begin(), old.end(), contents.begin(), contents.end())) return true;
  if (contents.size() > 0xFFFF) return false;
  return replace_bytes(config, static_cast<std::uint16_t>(old.size()),
                       area_start(config.image, area), static_cast<std::uint16_t>(contents.size()),
                       contents);
}

}  // namespace qv
