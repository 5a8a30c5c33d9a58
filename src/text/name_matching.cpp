#include "text/name_matching.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace qv {

namespace {

char lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

bool same_letters(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return lower(x) == lower(y); });
}

std::size_t name_distance(std::string_view a, std::string_view b, std::size_t most) {
  // Every edit changes the length by one at most: names further apart in length than `most` are
  // not compared letter by letter.
  const std::size_t apart = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (apart > most) return most + 1;
  // One row of the table of edits at a time, for the prefixes of a against a growing prefix of b.
  std::vector<std::size_t> row(a.size() + 1);
  for (std::size_t i = 0; i <= a.size(); ++i) row[i] = i;
  for (std::size_t j = 1; j <= b.size(); ++j) {
    std::size_t diagonal = row[0];
    row[0] = j;
    std::size_t least = row[0];
    for (std::size_t i = 1; i <= a.size(); ++i) {
      const std::size_t above = row[i];
      const std::size_t replaced = diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1);
      row[i] = std::min({above + 1, row[i - 1] + 1, replaced});
      diagonal = above;
      least = std::min(least, row[i]);
    }
    // No later row is below this one's least.
    if (least > most) return most + 1;
  }
  return std::min(row[a.size()], most + 1);
}

std::optional<std::size_t> closest_name(std::string_view name,
                                        std::span<const std::string_view> names) {
  std::optional<std::size_t> closest;
  std::size_t nearest = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::size_t most = std::max<std::size_t>(1, names[i].size() / 4);
    const std::size_t distance = name_distance(name, names[i], most);
    if (distance > most || (closest && distance >= nearest)) continue;
    closest = i;
    nearest = distance;
  }
  return closest;
}

}  // namespace qv
