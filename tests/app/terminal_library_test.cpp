#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/terminal/terminfo_library.h"
#include "program_folder.h"
#include "support/process.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using TerminalLibrary = test::ProgramFolder;

// The file the dynamic loader finds for the terminal library's soname.
fs::path terminal_library_file() {
  std::string error;
  if (terminfo_library(error) == nullptr) return {};
  void* const handle = ::dlopen(terminfo_soname, RTLD_NOW | RTLD_NOLOAD);
  link_map* map = nullptr;
  if (handle == nullptr || ::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0) return {};
  return fs::canonical(map->l_name);
}

// The program runs with the terminal library hidden (an empty file mounted over it in a mount
// namespace of its own): only translating for the host terminal may need it, and then the run
// stops with the reason before the terminal or the file is touched.
TEST_F(TerminalLibrary, OnlyATranslatingRunNeedsItAndWithoutItStopsWithTheReason) {
  const fs::path library = terminal_library_file();
  ASSERT_FALSE(library.empty());
  if (test::run_process({"/usr/bin/unshare", "--mount", "true"}, "", folder).status != 0) {
    GTEST_SKIP() << "no mount namespace can be made here";
  }
  const auto hidden = [&](std::vector<std::string> args) {
    std::vector<std::string> argv{"/usr/bin/unshare",
                                  "--mount",
                                  "/bin/sh",
                                  "-c",
                                  "mount --bind /dev/null \"$0\" && exec " QVCONFIG_BINARY
                                  " \"$@\"",
                                  library.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return test::run_process(argv, "", folder);
  };
  write("keys.txt", "CR F12 RETURN\n");

  const auto translated = hidden({"--terminal=xterm", "--keys", "keys.txt"});
  EXPECT_EQ(translated.status, 4) << translated.err;
  EXPECT_EQ(translated.out, "");
  EXPECT_NE(translated.err.find("qvconfig: cannot translate for the terminal (TERM="),
            std::string::npos)
      << translated.err;
  // The loader's own reason, for the library it found.
  EXPECT_NE(translated.err.find(std::string(terminfo_soname) + ": file too short"),
            std::string::npos)
      << translated.err;
  EXPECT_EQ(read("QV.EXE"), original);

  const auto raw = hidden({"--terminal=h19", "--keys", "keys.txt"});
  EXPECT_EQ(raw.status, 0) << raw.err;
  EXPECT_NE(read("QV.EXE"), original);  // saved
  const auto dumped = hidden({"--dump", "QV.EXE"});
  EXPECT_EQ(dumped.status, 0) << dumped.err;
  EXPECT_NE(dumped.out.find("[flags]"), std::string::npos);
}

}  // namespace
}  // namespace qv
