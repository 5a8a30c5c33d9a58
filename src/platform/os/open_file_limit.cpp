#include "platform/os/open_file_limit.h"

#include <sys/resource.h>

namespace qv {

bool allow_open_files(std::size_t count) {
  // Standard streams, the text read, the temporary file and the folder synced, with room to spare.
  constexpr rlim_t own = 16;
  const rlim_t wanted = static_cast<rlim_t>(count) + own;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
    const bool enough = limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= wanted;
    limit.rlim_cur = enough ? wanted : limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    return enough;
  }
  return true;
}

}  // namespace qv
