#pragma once

namespace qv {

// Gives each of standard input, output and error that the program was started without (closed
// by the caller, as `>&-` does) a descriptor of /dev/null: read-only, so that a write there
// fails and is told, as a write to a closed output would be. Without it the first file the
// program opens would take that number, and the screen or a message would be written into it.
// False when one could not be given (nothing then runs).
bool reserve_standard_descriptors();

}  // namespace qv
