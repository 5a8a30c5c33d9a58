#pragma once

#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/apply_cases.h"
#include "support/process.h"

namespace qv::test {

// A scratch folder with a fresh demonstration QV.EXE, where the real program runs.
class ProgramFolder : public ::testing::Test {
 protected:
  ProgramFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvcli-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    const auto made = test::run_process({MAKE_DEMO_EXE, "QV.EXE"}, "", folder);
    EXPECT_EQ(made.status, 0) << made.err;
    original = read("QV.EXE");
  }
  ~ProgramFolder() override { std::filesystem::remove_all(folder); }

  std::string read(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(folder / name, std::ios::binary) << text;
  }
  test::ProcessResult qvconfig(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), QVCONFIG_BINARY);
    return test::run_process(args, input, folder);
  }

  // The files of this folder that a table of texts is applied to, each case starting from the
  // original.
  test::ApplyTarget applying_to(const std::vector<std::string>& files) const {
    return {folder, QVCONFIG_BINARY, original, files};
  }

  std::filesystem::path folder;
  std::string original;
};

}  // namespace qv::test
