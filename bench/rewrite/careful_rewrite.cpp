// careful_rewrite FILE...: the least a careful program does to give files new contents: for each
// file, read it, write a new file beside it, sync it, rename it over the old name and sync the
// folder. The benchmarks run it beside qvconfig writing the same files: a whole session that
// saves one file, and --apply of a text to many.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool rewrite(const std::string& path, std::vector<char>& bytes) {
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  bytes.clear();
  char chunk[65536];
  for (ssize_t n; (n = ::read(in, chunk, sizeof chunk)) > 0;)
    bytes.insert(bytes.end(), chunk, chunk + n);
  ::close(in);
  const std::string temporary = path + ".new";
  const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) return false;
  const bool written =
      ::write(out, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  if (!written || ::fsync(out) != 0 || ::close(out) != 0 ||
      ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  const bool synced = ::fsync(dir) == 0;
  ::close(dir);
  return synced;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: careful_rewrite FILE...\n", stderr);
    return 2;
  }
  std::vector<char> bytes;
  for (int i = 1; i < argc; ++i) {
    if (!rewrite(argv[i], bytes)) {
      std::fprintf(stderr, "careful_rewrite: %s: cannot rewrite\n", argv[i]);
      return 1;
    }
  }
  return 0;
}
