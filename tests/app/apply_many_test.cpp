#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "program_folder.h"
#include "support/process.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using ApplyMany = test::ProgramFolder;

// --apply holds no file open from its check to its write, so a list far longer than the limit
// of open files is applied under it, soft and hard alike, each file given the change.
TEST_F(ApplyMany, AListFarLongerThanTheOpenFileLimitIsApplied) {
  constexpr int count = 3000;
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%04d.EXE", i);
    names.emplace_back(name);
    write(names.back(), original);
  }
  write("change.txt", "[flags]\nQuiet = On\n");
  std::vector<std::string> argv{"/bin/sh", "-c",
                                "ulimit -S -n 64 && ulimit -H -n 64 && exec " QVCONFIG_BINARY
                                " --apply change.txt \"$@\"",
                                "sh"};
  argv.insert(argv.end(), names.begin(), names.end());
  const auto r = test::run_process(argv, "", folder);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string changed = read(names.front());
  EXPECT_NE(changed, original);
  for (const std::string& name : names) ASSERT_EQ(read(name), changed) << name;
}

}  // namespace
}  // namespace qv
