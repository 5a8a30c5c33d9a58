#pragma once

#include <cstddef>

namespace qv {

// Lets the process hold `count` files open at once besides a few of its own, by raising its soft
// limit of open files as far as the hard limit allows (the usual soft limit is 1024, far below
// the hard one). False when the hard limit is too low.
bool allow_open_files(std::size_t count);

}  // namespace qv
