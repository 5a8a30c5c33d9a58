#include <gtest/gtest.h>

#include <string>

#include "program_folder.h"
#include "support/text.h"

namespace qv {
namespace {

using MakeDemo = test::ProgramFolder;

// The generator is run where a real QV.EXE may be: it replaces a file only when told to.
TEST_F(MakeDemo, AnExistingFileIsReplacedOnlyWithForce) {
  write("QV.EXE", "a real executable");
  const auto refused = test::run_process({MAKE_DEMO_EXE, "QV.EXE"}, "", folder);
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(test::contains(refused.err, "'QV.EXE' exists; nothing was written")) << refused.err;
  EXPECT_EQ(read("QV.EXE"), "a real executable");

  const auto forced = test::run_process({MAKE_DEMO_EXE, "--force", "QV.EXE"}, "", folder);
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(read("QV.EXE"), original);
}

// A write that fails is told, and the status says so.
TEST_F(MakeDemo, AFailedWriteIsTold) {
  const auto full = test::run_process({MAKE_DEMO_EXE, "--force", "/dev/full"}, "", folder);
  EXPECT_EQ(full.status, 1);
  EXPECT_TRUE(test::contains(full.err, "cannot write '/dev/full'")) << full.err;
}

}  // namespace
}  // namespace qv
