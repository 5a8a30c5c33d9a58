/*
 * Runs the program in this process on a temporary folder mapped as drive A. The constructor puts a
 * generated QV.EXE there; a test then queues keys and marks, calls run, and looks at screens by
 * mark and at files in the folder. A mark is only a count of queued keys, so it belongs between
 * the calls that queue them and before run.
 */
#include "support/scenario.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "console/console.h"
#include "editors/editor_list.h"
#include "platform/os/pause.h"
#include "shell/program.h"
#include "shell/session.h"

namespace qv::test {

namespace {

std::filesystem::path make_temp_folder() {
  // mkdtemp writes the folder's name over the X's, so it needs a string it can change.
  std::string pattern = (std::filesystem::temp_directory_path() / "qvtest-XXXXXX").string();
  const char* made = ::mkdtemp(pattern.data());
  return made != nullptr ? std::filesystem::path(made) : std::filesystem::path{};
}

}  // namespace

Scenario::Scenario(const demo::Options& options) : options_(options), folder_(make_temp_folder()) {
  host_.map_drive('A', folder_);
  original_ = demo::make_demo_exe(options_);
  write_file("QV.EXE", original_);
}

Scenario::~Scenario() {
  // With an error code remove_all reports a failed removal instead of throwing, which in a
  // destructor would end the process.
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
  for (const auto& extra : extra_) std::filesystem::remove_all(extra, ec);
}

int Scenario::run() {
  return run(editor_list());
}

int Scenario::run(std::span<const EditorEntry> editors) {
  NoPause pauser;
  Console console(device_, device_.display(), pauser);
  // The session sees the folder through faulty_, so injected faults reach the program, while
  // write_file and read_file go to the folder directly.
  Session session(console, faulty_);
  if (backup_) session.target.backup = BackupState::pending;
  return run_program(session, editors);
}

std::filesystem::path Scenario::add_drive(char letter) {
  const auto folder = make_temp_folder();
  extra_.push_back(folder);
  host_.map_drive(letter, folder);
  return folder;
}

void Scenario::write_file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(folder_ / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Scenario::read_file(const std::string& name) const {
  std::ifstream in(folder_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Scenario::file_exists(const std::string& name) const {
  return std::filesystem::exists(folder_ / name);
}

namespace {

// A checkpoint named twice or never is a fault of the test itself, not of the program: stop
// at once with its name rather than read some other moment's screen. The harness serves the
// benchmarks too, so it cannot lean on the test framework's assertions.
[[noreturn]] void checkpoint_misused(const char* what, const std::string& name) {
  std::fprintf(stderr, "scenario checkpoint \"%s\" %s\n", name.c_str(), what);
  std::abort();
}

}  // namespace

Scenario& Scenario::mark(const std::string& name) {
  // Before run no key has been used up, so the keys left are the index of the next one: after
  // three scripted keys the mark is 3, the screen when the fourth is asked for. emplace refuses a
  // name already there.
  if (!marks_.emplace(name, device_.keys_left()).second) {
    checkpoint_misused("marked twice", name);
  }
  return *this;
}

std::size_t Scenario::keys_before(const std::string& name) const {
  const auto found = marks_.find(name);
  if (found == marks_.end()) {
    checkpoint_misused("never marked", name);
  }
  return found->second;
}

const VirtualTerminal& Scenario::at(const std::string& name) const {
  return device_.screen_at_key(keys_before(name));
}

std::size_t edat_file_index(const demo::Options& options, std::uint16_t offset) {
  return demo::edat_file_offset(options) + offset;
}

}  // namespace qv::test
