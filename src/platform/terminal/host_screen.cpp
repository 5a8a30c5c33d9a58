#include "platform/terminal/host_screen.h"

namespace qv {

int last_non_blank(std::span<const HostCell> row) {
  for (std::size_t c = row.size(); c > 0; --c) {
    if (row[c - 1] != blank_host_cell) return static_cast<int>(c);
  }
  return 0;
}

int non_blank_from(std::span<const HostCell> row, int from) {
  int count = 0;
  for (std::size_t c = static_cast<std::size_t>(from); c <= row.size(); ++c) {
    if (row[c - 1] != blank_host_cell) ++count;
  }
  return count;
}

}  // namespace qv
