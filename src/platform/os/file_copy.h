#pragma once

namespace qv {

// Gives the empty file open on `to` the whole content of the file open on `from`: a reflink
// where the file system can share the blocks, else a copy bounded by the source's size. 0, or
// the host's reason (an errno value) why not.
int copy_file_content(int from, int to);

}  // namespace qv
