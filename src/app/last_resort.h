#pragma once

#include <functional>

namespace qv {

// Runs the whole program so that no exception leaves it: whatever escapes (out of memory, above
// all) unwinds the stack, which gives the terminal back, and ends in a message on standard error
// and exit_status::host_failure instead of an abort.
int run_to_the_end(const std::function<int()>& program);

}  // namespace qv
