#pragma once

#include <string_view>

namespace qv {

// Writes the whole text to standard output and closes it, so that a failure (a full disk,
// /dev/full, a closed descriptor, a file-size limit) is known before the status is chosen. True
// when every byte went out; otherwise the failure has been told on standard error.
bool print_output(std::string_view text);

// Standard output written piece by piece, as a long output is made, so that only the piece in
// hand is held. The first piece that fails is told on standard error, and nothing is written
// after it; close then closes standard output and says whether every byte went out.
class OutputStream {
 public:
  // False when this piece, or one before it, did not go out whole.
  bool write(std::string_view text);
  // Closes standard output; true when every piece, and the close, succeeded. A failure the
  // close finds is told; one told already is not told again.
  bool close();

 private:
  int error_ = 0;
};

// "qvconfig: write error: " and the host's words for the errno value, on standard error.
void tell_write_error(int error);

}  // namespace qv
