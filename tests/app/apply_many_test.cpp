#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "program_folder.h"
#include "support/process.h"
#include "support/text.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using ApplyMany = test::ProgramFolder;

// --apply keeps every file open from its load to its write, so a list longer than the soft limit
// of open files (1024 by default) needs it raised; a hard limit too low is said as such, before
// any file is read, and nothing is written.
TEST_F(ApplyMany, AListLongerThanTheOpenFileLimitIsAppliedWhereTheHardLimitAllows) {
  constexpr int count = 100;
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.EXE", i);
    names.emplace_back(name);
    write(names.back(), original);
  }
  write("change.txt", "[flags]\nQuiet = On\n");
  const auto apply_with_limit = [&](const std::string& ulimit) {
    std::vector<std::string> argv{
        "/bin/sh", "-c", ulimit + " && exec " QVCONFIG_BINARY " --apply change.txt \"$@\"", "sh"};
    argv.insert(argv.end(), names.begin(), names.end());
    return test::run_process(argv, "", folder);
  };

  const auto hard = apply_with_limit("ulimit -S -n 64 && ulimit -H -n 64");
  EXPECT_EQ(hard.status, 1);
  EXPECT_TRUE(test::contains(hard.err,
                             "100 files cannot be open at once here (see ulimit -n); "
                             "nothing was written"))
      << hard.err;
  for (const std::string& name : names) ASSERT_EQ(read(name), original) << name;

  const auto soft = apply_with_limit("ulimit -S -n 64");
  EXPECT_EQ(soft.status, 0) << soft.err;
  for (const std::string& name : names) {
    const std::string changed = read(name);
    ASSERT_NE(changed, original) << name;
    EXPECT_EQ(changed, read(names.front())) << name;
  }
}

}  // namespace
}  // namespace qv
