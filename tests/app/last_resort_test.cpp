/*
 * Checks that run_to_the_end passes a returned status through and turns a throw of any of three
 * kinds into host_failure.
 */
#include "app/last_resort.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "shell/program.h"

namespace qv {
namespace {

TEST(LastResort, NoExceptionLeavesTheProgram) {
  EXPECT_EQ(run_to_the_end([] { return 3; }), 3);
  ::testing::internal::CaptureStderr();
  // A body that only throws would deduce void, so the lambda names int.
  EXPECT_EQ(run_to_the_end([]() -> int { throw std::bad_alloc(); }), exit_status::host_failure);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "qvconfig: out of memory\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run_to_the_end([]() -> int { throw std::runtime_error("disk on fire"); }),
            exit_status::host_failure);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "qvconfig: disk on fire\n");
  // An int has no what(), so only the status is checked here.
  EXPECT_EQ(run_to_the_end([]() -> int { throw 42; }), exit_status::host_failure);
}

}  // namespace
}  // namespace qv
