/*
 * Pairs the equal lines of two lists by index, leaving every comparison to the caller's function.
 * The equal head is stored first, then the common subsequence of the middles, then the equal tail,
 * which keeps both indices rising.
 */
#include "text/line_matching.h"

#include <algorithm>
#include <cstdint>

namespace qv {

std::vector<MatchedLine> matched_lines(std::size_t left_count, std::size_t right_count,
                                       const std::function<bool(std::size_t, std::size_t)>& same) {
  std::vector<MatchedLine> matches;
  std::size_t head = 0;
  while (head < left_count && head < right_count && same(head, head)) {
    matches.push_back({head, head});
    ++head;
  }
  std::size_t tail = 0;
  // Counting the head in keeps a line from being matched twice: for two lines against three, all
  // equal, the head takes two and the tail none.
  while (tail + head < left_count && tail + head < right_count &&
         same(left_count - 1 - tail, right_count - 1 - tail)) {
    ++tail;
  }
  const std::size_t n = left_count - head - tail;
  const std::size_t m = right_count - head - tail;
  // Dividing avoids an overflow of n * m; with n at 4000, m may be 1000 at most.
  if (n != 0 && m > line_matching_cells / n) {
    // Too many cells: the middles stay unmatched.
  } else if (n != 0 && m != 0) {
    // The common subsequence of the middles from each pair of places on, filled from the back
    // and walked from the front.
    std::vector<std::uint32_t> common((n + 1) * (m + 1), 0);
    const auto at = [&common, m](std::size_t i, std::size_t j) -> std::uint32_t& {
      return common[i * (m + 1) + j];
    };
    // Row n and column m stay 0, as nothing is left to match there, and each cell reads only cells
    // already filled.
    for (std::size_t i = n; i-- > 0;) {
      for (std::size_t j = m; j-- > 0;) {
        at(i, j) =
            same(head + i, head + j) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
      }
    }
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
      if (same(head + i, head + j)) {
        matches.push_back({head + i++, head + j++});
      } else if (at(i + 1, j) >= at(i, j + 1)) {
        ++i;
      } else {
        ++j;
      }
    }
  }
  // k counts from the end of the lists, so it runs down to give rising indices.
  for (std::size_t k = tail; k-- > 0;) matches.push_back({left_count - 1 - k, right_count - 1 - k});
  return matches;
}

}  // namespace qv
