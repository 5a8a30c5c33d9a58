#pragma once

#include <string_view>

namespace qv {

// Writes the whole text to standard output and closes it, so that a failure (a full disk,
// /dev/full, a closed descriptor, a file-size limit) is known before the status is chosen. True
// when every byte went out; otherwise the failure has been told on standard error.
bool print_output(std::string_view text);

// "qvconfig: write error: " and the host's words for the errno value, on standard error.
void tell_write_error(int error);

}  // namespace qv
