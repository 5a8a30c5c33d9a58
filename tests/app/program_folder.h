#pragma once

#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

  // A text --apply refuses, and what the message says (from "bad.txt:LINE: expected").
  struct Refusal {
    std::string text;
    std::string message;
  };
  // Applies each text, as bad.txt, to fresh copies of the original under these names: each is
  // refused with its message, and no file is written.
  void expect_refused(const std::vector<Refusal>& cases, const std::vector<std::string>& files) {
    for (const Refusal& c : cases) {
      for (const std::string& name : files) write(name, original);
      write("bad.txt", c.text);
      std::vector<std::string> args = {"--apply", "bad.txt"};
      args.insert(args.end(), files.begin(), files.end());
      const auto r = qvconfig(args);
      EXPECT_EQ(r.status, 1) << c.text;
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
      for (const std::string& name : files) EXPECT_TRUE(read(name) == original) << c.text;
    }
  }

  std::filesystem::path folder;
  std::string original;
};

}  // namespace qv::test
