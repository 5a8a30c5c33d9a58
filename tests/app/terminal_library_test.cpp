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

// The file the dynamic loader finds for a library's soname.
fs::path library_file(const char* soname) {
  void* const handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  link_map* map = nullptr;
  if (handle == nullptr || ::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0) return {};
  return fs::canonical(map->l_name);
}

bool mount_namespace_here(const fs::path& folder) {
  return test::run_process({"/usr/bin/unshare", "--mount", "true"}, "", folder).status == 0;
}

// Runs the program with each of `hidden` covered by an empty file, in a mount namespace of its
// own; `environment` is said to the shell first (as "export TERM=xterm && ").
test::ProcessResult run_hiding(const std::vector<fs::path>& hidden, std::vector<std::string> args,
                               const fs::path& folder, const std::string& environment = "") {
  std::string mounts = environment;
  for (std::size_t i = 0; i < hidden.size(); ++i) {
    mounts += "mount --bind /dev/null \"$" + std::to_string(i + 1) + "\" && ";
  }
  std::vector<std::string> argv{
      "/usr/bin/unshare",
      "--mount",
      "/bin/sh",
      "-c",
      mounts + "shift " + std::to_string(hidden.size()) + " && exec " QVCONFIG_BINARY " \"$@\"",
      "sh"};
  for (const fs::path& file : hidden) argv.push_back(file.string());
  argv.insert(argv.end(), args.begin(), args.end());
  return test::run_process(argv, "", folder);
}

#if QVCONFIG_STATIC
// A program linked whole has the terminal library inside and loads no library at all: with the
// terminal library's file and the C library's hidden, a translating run still reads the
// terminal's strings, paints and saves.
TEST_F(TerminalLibrary, AProgramLinkedWholeTranslatesWithNoSharedLibraryThere) {
  const fs::path terminal = library_file(terminfo_soname);
  const fs::path c_library = library_file("libc.so.6");
  ASSERT_FALSE(terminal.empty());
  ASSERT_FALSE(c_library.empty());
  if (!mount_namespace_here(folder)) GTEST_SKIP() << "no mount namespace can be made here";
  write("keys.txt", "CR F12 RETURN\n");

  const auto translated =
      run_hiding({terminal, c_library}, {"--terminal=xterm", "--keys", "keys.txt"}, folder,
                 "export TERM=xterm && ");
  EXPECT_EQ(translated.status, 0) << translated.err;
  EXPECT_TRUE(translated.out.find("\x1b[") != std::string::npos) << "not painted through terminfo";
  EXPECT_TRUE(read("QV.EXE") != original) << "nothing saved";
}
#else

// The program runs with the terminal library hidden (an empty file mounted over it in a mount
// namespace of its own): only translating for the host terminal may need it, and then the run
// stops with the reason before the terminal or the file is touched.
TEST_F(TerminalLibrary, OnlyATranslatingRunNeedsItAndWithoutItStopsWithTheReason) {
  std::string error;
  ASSERT_NE(terminfo_library(error), nullptr) << error;
  const fs::path library = library_file(terminfo_soname);
  ASSERT_FALSE(library.empty());
  if (!mount_namespace_here(folder)) GTEST_SKIP() << "no mount namespace can be made here";
  const auto hidden = [&](std::vector<std::string> args) {
    return run_hiding({library}, std::move(args), folder);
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
#endif

// A terminal whose entry says it has no cursor addressing cannot show the screens: the run stops
// before it starts and names the raw stream. A name the database does not know still gets xterm's
// strings.
TEST_F(TerminalLibrary, ATerminalWithoutCursorAddressingIsRefused) {
  write("keys.txt", "CR F0 F0 F3 RETURN RETURN RETURN RETURN RETURN RETURN F12 RETURN\n");
  const auto with_term = [&](const std::string& term) {
    return test::run_process(
        {"/usr/bin/env", "TERM=" + term, QVCONFIG_BINARY, "--terminal=xterm", "--keys", "keys.txt"},
        "", folder);
  };
  const auto dumb = with_term("dumb");
  EXPECT_EQ(dumb.status, 4) << dumb.err;
  EXPECT_EQ(dumb.out, "");
  EXPECT_EQ(dumb.err,
            "qvconfig: cannot paint the program's screens on the terminal (TERM=dumb): it has no "
            "cursor addressing; --terminal=h19 sends the program's own stream, for a pipe or an "
            "H19\n");
  EXPECT_EQ(read("QV.EXE"), original);

  const auto unknown = with_term("no-such-terminal");
  EXPECT_EQ(unknown.status, 0) << unknown.err;
  EXPECT_NE(unknown.out.find("\x1b["), std::string::npos);
  EXPECT_NE(read("QV.EXE"), original);
}

}  // namespace
}  // namespace qv
