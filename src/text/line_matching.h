#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace qv {

// Which lines of two lists of value lines are one and the same line: what a diff leaves out,
// and how a list of records tells a record kept from one changed or added.
struct MatchedLine {
  std::size_t left = 0;
  std::size_t right = 0;
  bool operator==(const MatchedLine&) const = default;
};

// The table of a longest common subsequence takes a cell for each pair of lines between the
// equal runs at both ends; past this many the lines there are left unmatched, so that two
// unrelated lists of thousands of lines cost a table of tens of megabytes at most.
constexpr std::size_t line_matching_cells = 4'000'000;

// The lines of a longest common subsequence, in order, both indices rising. The equal runs at
// both ends are matched first, line for line, so that one record changed among hundreds costs
// a small table; of several equally long subsequences, the one
// found by passing over a left line rather than a right one wherever either would do.
std::vector<MatchedLine> matched_lines(std::size_t left_count, std::size_t right_count,
                                       const std::function<bool(std::size_t, std::size_t)>& same);

// The same for two lists whose lines compare with ==.
template <typename Lines>
std::vector<MatchedLine> matched_lines(const Lines& left, const Lines& right) {
  return matched_lines(left.size(), right.size(), [&left, &right](std::size_t i, std::size_t j) {
    return left[i] == right[j];
  });
}

}  // namespace qv
