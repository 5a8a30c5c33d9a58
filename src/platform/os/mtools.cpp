/*
 * Runs mcopy as a child process whose input, output and complaints pass through memory files
 * rather than pipes. run_mcopy fills the input first, starts the tool, waits for its end and only
 * then reads back what it left. The image reaches the tool as an inherited descriptor, which
 * image_argument names in the text of the -i argument. A failure comes back in the ToolRun and
 * throws nothing.
 */
#include "platform/os/mtools.h"

#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "platform/os/owned_descriptor.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

// Must agree with the number written out in image_argument, since the tool opens the image by that
// path.
constexpr int image_descriptor = 3;

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  // The child's standard input shares this file offset, so without the rewind the tool would start
  // at the end and read nothing. Empty input skips the loop and succeeds here.
  return ::lseek(fd, 0, SEEK_SET) == 0;
}

// Up to limit bytes of what the tool left in fd; false when it left more.
bool read_back(int fd, std::size_t limit, std::vector<std::uint8_t>& into) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  const auto size = static_cast<std::size_t>(st.st_size);
  // A limit one above the expected size exposes a wrong length: for a 100-byte file the limit is
  // 101, so 150 bytes of output are cut to 101 and still differ from 100.
  into.resize(std::min(size, limit));
  std::size_t done = 0;
  while (done < into.size()) {
    // Reads by position, because the tool's writes have moved the shared offset to the end.
    const ssize_t n = ::pread(fd, into.data() + done, into.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  into.resize(done);
  return size <= limit;
}

// ImageFileSystem::commit looks for "Disk full" in this line alone.
std::string first_line(const std::vector<std::uint8_t>& bytes) {
  std::string line(bytes.begin(), bytes.end());
  const auto end = line.find('\n');
  if (end != std::string::npos) line.resize(end);
  return line;
}

int wait_for(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A tool killed by signal 9 gives 137.
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// The tool's whole environment: nothing of the user's reaches it.
const std::vector<std::string>& tool_environment() {
  static const std::vector<std::string> environment{
      "PATH=/usr/bin:/bin",
      "HOME=/nonexistent/qvconfig",
      "MTOOLSRC=/dev/null",
      "LC_ALL=C",
      "MTOOLS_SKIP_CHECK=1",
      "MTOOLS_FAT_COMPATIBILITY=1",
      "MTOOLS_LOWER_CASE=0",
      // New names are 8 + 3 in upper case; a long name would only hide them from DOS.
      "MTOOLS_NO_VFAT=1",
      "MTOOLS_NAME_NUMERIC_TAIL=1",
      "MTOOLS_DOTTED_DIR=0",
      "MTOOLS_LOCK_TIMEOUT=5",
  };
  return environment;
}

}  // namespace

std::optional<fs::path> find_mcopy() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
  for (;;) {
    const auto colon = rest.find(':');
    // An empty entry means the working directory: "/usr/bin::/bin" tries /usr/bin, then ".", then
    // /bin.
    const std::string_view folder = rest.substr(0, colon);
    const fs::path candidate = fs::path(folder.empty() ? "." : folder) / "mcopy";
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    // Checked after the candidate, so that the last folder is tried too.
    if (colon == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(colon + 1);
  }
}

std::string image_argument(std::uint64_t offset) {
  return "/dev/fd/3@@" + std::to_string(offset);
}

ToolRun run_mcopy(const fs::path& mcopy, int image_fd, const std::vector<std::string>& args,
                  std::span<const std::uint8_t> input, std::size_t out_limit) {
  ToolRun run;
  const OwnedDescriptor in(::memfd_create("qvconfig-in", MFD_CLOEXEC));
  const OwnedDescriptor out(::memfd_create("qvconfig-out", MFD_CLOEXEC));
  const OwnedDescriptor err(::memfd_create("qvconfig-err", MFD_CLOEXEC));
  // The untouched result has status -1, which callers take as failure like any other nonzero
  // status.
  if (in.get() < 0 || out.get() < 0 || err.get() < 0 || !write_all(in.get(), input)) return run;

  std::vector<std::string> argv_text{"mcopy"};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(argv_text.size() + 1);
  // These pointers reach into argv_text, which must stay unchanged until the spawn.
  for (std::string& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text = tool_environment();
  std::vector<char*> envp;
  envp.reserve(env_text.size() + 1);
  for (std::string& entry : env_text) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawnattr_init(&attributes);
  ::posix_spawn_file_actions_adddup2(&actions, in.get(), STDIN_FILENO);
  ::posix_spawn_file_actions_adddup2(&actions, out.get(), STDOUT_FILENO);
  ::posix_spawn_file_actions_adddup2(&actions, err.get(), STDERR_FILENO);
  ::posix_spawn_file_actions_adddup2(&actions, image_fd, image_descriptor);
  // The signals a save holds back, and those the program catches, are the tool's own again.
  sigset_t none;
  sigset_t all;
  ::sigemptyset(&none);
  ::sigfillset(&all);
  ::posix_spawnattr_setsigmask(&attributes, &none);
  ::posix_spawnattr_setsigdefault(&attributes, &all);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int spawned =
      ::posix_spawn(&pid, mcopy.c_str(), &actions, &attributes, argv.data(), envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return run;
  run.started = true;
  // Waiting before reading cannot deadlock, as a memory file, unlike a pipe, does not fill up and
  // block the tool.
  run.status = wait_for(pid);
  run.out_too_long = !read_back(out.get(), out_limit, run.out);
  std::vector<std::uint8_t> complaint;
  read_back(err.get(), 4096, complaint);
  run.err = first_line(complaint);
  return run;
}

}  // namespace qv
