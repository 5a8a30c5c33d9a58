/*
 * Finds a string by its numbers and has caps_ format it on a miss. Cursor addresses and small
 * cursor-right counts are indexed straight into vectors; other requests go through one hash map. A
 * reference from cup() may dangle once a later call widens the same row, so use it before asking
 * for another address.
 */
#include "platform/terminal/cursor_strings.h"

namespace qv {

const std::string& CursorStrings::cup(int row, int column) {
  if (row < 1 || column < 1) return cached(0, row, column);
  const auto r = static_cast<std::size_t>(row - 1);
  const auto c = static_cast<std::size_t>(column - 1);
  // Grows only as far as asked: cup(3, 10) makes three rows, and ten strings in the third.
  if (addresses_.size() <= r) addresses_.resize(r + 1);
  std::vector<std::string>& line = addresses_[r];
  if (line.size() <= c) line.resize(c + 1);
  if (line[c].empty()) line[c] = caps_.cup(row, column);
  return line[c];
}

const std::string& CursorStrings::cuf(int count) {
  constexpr int kept = 256;
  if (count < 1 || count >= kept) return cached(1, count, 0);
  if (rights_.empty()) rights_.resize(kept);
  std::string& text = rights_[static_cast<std::size_t>(count)];
  // An empty string is formatted again each time: the terminal has no cursor-right.
  if (text.empty()) text = caps_.cuf(count);
  return text;
}

const std::string& CursorStrings::cached(int kind, int first, int second) {
  const std::uint64_t key = static_cast<std::uint64_t>(kind) << 48 |
                            static_cast<std::uint64_t>(static_cast<std::uint32_t>(first)) << 24 |
                            static_cast<std::uint32_t>(second);
  const auto found = strings_.find(key);
  if (found != strings_.end()) return found->second;
  std::string text;
  switch (kind) {
    case 0:
      text = caps_.cup(first, second);
      break;
    case 1:
      text = caps_.cuf(first);
      break;
    default:
      text = caps_.ech(first);
      break;
  }
  // The map's strings stay where they are when it grows, so earlier references remain valid.
  return strings_.emplace(key, std::move(text)).first->second;
}

}  // namespace qv
