/*
 * Checks a configuration image as editors change it. One function tests the area table and the
 * region's end against the write length and the tail; the guard compares snapshots, each a copy of
 * the header, the tail up to the table's end, the areas one by one and the bytes behind them. A
 * caller first gives remember an image as the base, then asks unowned_change about a later one.
 * Both checks answer with a text that is empty when nothing is wrong, and stop at the first fault
 * they meet.
 */
#include "support/image_checks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

#include "image/area_table.h"
#include "image/edat_map.h"

namespace qv::test {

namespace {

// Together the two words cover header bytes 2 to 5: a difference at byte 3 passes in
// unowned_change, one at byte 6 is reported.
constexpr std::size_t last_page_bytes_offset = 2;
constexpr std::size_t page_count_offset = 4;

std::string area_name(std::size_t area) {
  return "area " + std::to_string(area);
}

// The first index at or after `from` where the two differ, or their length. Runs after every
// key of the soak over tails of tens of kilobytes, so equal stretches go to memcmp a block at a
// time.
std::size_t next_difference(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                            std::size_t from) {
  constexpr std::size_t block = 256;
  const std::size_t n = std::min(a.size(), b.size());
  // The bound keeps memcmp inside the shorter span. A block that differs, or a rest under 256
  // bytes, is walked byte by byte below to find the exact index.
  while (from + block <= n && std::memcmp(a.data() + from, b.data() + from, block) == 0) {
    from += block;
  }
  while (from < n && a[from] == b[from]) ++from;
  return from;
}

}  // namespace

std::string area_table_fault(const ConfigImage& image) {
  if (!area_table_is_sound(image, tail_capacity)) return "the area table does not chain";
  const std::size_t end = image.edat_field(edat::region) + std::size_t{region_length(image)};
  if (end > image.write_length) {
    return "the region ends at " + std::to_string(end) + ", behind the " +
           std::to_string(image.write_length) + " bytes a save writes";
  }
  if (image.write_length > tail_capacity) return "the write length leaves the tail";
  return {};
}

OwnedFieldGuard::Snapshot OwnedFieldGuard::take(const ConfigImage& image) const {
  Snapshot s;
  s.header = image.header_image;
  const std::size_t table_end = image.edat_field(edat::region);
  s.before_region.assign(image.tail_image.begin(),
                         image.tail_image.begin() + static_cast<std::ptrdiff_t>(table_end));
  for (std::size_t i = 0; i < edat::areas; ++i) {
    const auto bytes = image.target_span(area_start(image, i), area_length(image, i));
    s.areas.at(i).assign(bytes.begin(), bytes.end());
    const std::size_t behind =
        image.target_to_index(area_start(image, i)) + std::size_t{area_length(image, i)};
    // The last area gets no mark, and neither does an area that reaches the tail's end; their
    // marks stay 0 and so compare equal later.
    if (i + 1 < edat::areas && behind < image.tail_image.size()) {
      s.marks.at(i) = image.tail_image.at(behind);
    }
  }
  return s;
}

void OwnedFieldGuard::remember(const Configuration& config) {
  last_ = take(config.image);
  have_last_ = true;
  if (!config.config_modified) {
    clean_ = last_;
    have_clean_ = true;
  }
}

std::string OwnedFieldGuard::unowned_change(const Configuration& config) const {
  if (!have_last_) return {};
  const ConfigImage& image = config.image;
  const Snapshot now = take(image);
  bool changed = false;

  // next_difference returns the common length once nothing more differs, which ends the loop.
  for (std::size_t k = next_difference(now.header, last_.header, 0); k < header_length;
       k = next_difference(now.header, last_.header, k + 1)) {
    changed = true;
    const bool size_field = (k >= last_page_bytes_offset && k < page_count_offset + 2);
    if (!size_field) return "header byte " + std::to_string(k) + " changed";
  }
  // The size is the index of the table's end, so equal sizes also let the loop below hold both
  // copies against each other index by index.
  if (now.before_region.size() != last_.before_region.size()) return "EDAT moved";
  const std::size_t edat = image.edat_index;
  for (std::size_t k = next_difference(now.before_region, last_.before_region, 0);
       k < now.before_region.size();
       k = next_difference(now.before_region, last_.before_region, k + 1)) {
    changed = true;
    if (k < edat) return "tail byte " + std::to_string(k) + " in front of EDAT changed";
    const std::size_t offset = k - edat;
    const bool table = offset >= edat::area_start && offset < edat::area_unused;
    // The byte is accepted, but changed is already set, so the config_modified test at the end
    // still counts it.
    if (table) continue;  // kept right by the area operations, checked by area_table_fault
    if (offset < owned_.fixed.size() && owned_.fixed[offset]) continue;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04zX", offset);
    return std::string("EDAT byte 0x") + hex + ", which no editor owns, changed";
  }
  for (std::size_t i = 0; i < edat::areas; ++i) {
    // Areas are compared by number, not by position, so an area that was merely shifted compares
    // equal.
    if (now.areas.at(i) != last_.areas.at(i)) {
      changed = true;
      if (!owned_.areas.at(i)) return area_name(i) + ", which no editor owns, changed";
    }
    if (now.marks.at(i) != last_.marks.at(i)) {
      return "the byte behind " + area_name(i) + " changed";
    }
  }
  // The whole snapshot has to match the clean one: after two edits, taking back one does not
  // justify a clear flag.
  if (changed && !config.config_modified && !(have_clean_ && now == clean_)) {
    return "the image changed but config_modified is clear";
  }
  return {};
}

}  // namespace qv::test
