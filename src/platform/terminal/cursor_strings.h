#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/terminal/terminfo_caps.h"

namespace qv {

// The parameterised strings of one terminal that painting sends again and again (cursor
// addresses, cursor-right, erase and repeat counts), each formatted once: terminfo's formatting
// costs far more than painting a cell.
class CursorStrings {
 public:
  explicit CursorStrings(const TerminfoCaps& caps) : caps_(caps) {}

  // Rows and columns from 1.
  const std::string& cup(int row, int column);
  // Empty when the terminal has no such string.
  const std::string& cuf(int count);
  const std::string& ech(int count) { return cached(2, count, 0); }

 private:
  const std::string& cached(int kind, int first, int second);

  const TerminfoCaps& caps_;
  std::unordered_map<std::uint64_t, std::string> strings_;
  // Cursor addresses by row and column, the most used of all.
  std::vector<std::vector<std::string>> addresses_;
  std::vector<std::string> rights_;  // cursor-right by count, up to a screen's width
};

}  // namespace qv
