/*
 * Reads a small text whole into memory from a named regular file or from standard input, under a
 * size limit. Both ways end in read_bounded; a named file is opened and its size checked first,
 * and each refusal comes back as text in the result.
 */
#include "app/script_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/os/owned_descriptor.h"
#include "platform/os/regular_file.h"

namespace qv {

namespace {

ScriptFileText failure(std::string error) {
  return {false, {}, std::move(error)};
}

// Reads to the end, or refuses once more than `limit` bytes came: a file may grow while it is
// read, and a pipe says nothing of its length before.
ScriptFileText read_bounded(int fd, std::size_t expected, std::size_t limit,
                            const std::string& too_large) {
  ScriptFileText result{true, {}, {}};
  result.text.resize(expected);
  std::size_t length = 0;
  for (;;) {
    // Also grows an empty buffer before the first read, as a read of zero bytes would look like
    // the end. The size stops at limit + 1: with 100 bytes allowed, a 101st gets room, which is
    // enough to prove the text too large.
    if (length == result.text.size()) {
      if (length > limit) return failure(too_large);
      result.text.resize(std::min(limit + 1, length + 4096));
    }
    const ssize_t n = ::read(fd, result.text.data() + length, result.text.size() - length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failure(std::strerror(errno));
    if (n == 0) break;
    length += static_cast<std::size_t>(n);
  }
  if (length > limit) return failure(too_large);
  // Cuts off the unused tail, as when the file shrank after its size was taken.
  result.text.resize(length);
  return result;
}

}  // namespace

bool is_standard_input(const std::filesystem::path& path) {
  return path == "-";
}

std::string script_file_name(const std::filesystem::path& path) {
  return is_standard_input(path) ? "standard input" : path.string();
}

ScriptFileText read_script_file(const std::filesystem::path& path, std::size_t limit) {
  // A limit of 4194304 reads "4 MiB", one of 1000 "1000 bytes".
  const std::string too_large =
      "larger than " + (limit % (std::size_t{1} << 20) == 0 ? std::to_string(limit >> 20) + " MiB"
                                                            : std::to_string(limit) + " bytes");
  if (is_standard_input(path)) return read_bounded(STDIN_FILENO, 0, limit, too_large);
  std::string error;
  FileOpening opened;
  const OwnedDescriptor file(open_regular_file(path, error, opened));
  if (file.get() < 0) return failure(error);
  const struct stat& info = opened.status;
  if (static_cast<std::uintmax_t>(info.st_size) > limit) return failure(too_large);
  return read_bounded(file.get(), static_cast<std::size_t>(info.st_size), limit, too_large);
}

}  // namespace qv
