#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qv::test {

// Where a table of texts is applied by the real program: its scratch folder, the program, the
// executable every case starts from, and the names it is copied to for each case.
struct ApplyTarget {
  std::filesystem::path folder;
  std::string program;
  std::string original;
  std::vector<std::string> files;
};

// A text --apply refuses, and what the message says (from "bad.txt:LINE: expected").
struct RefusedText {
  std::string text;
  std::string message;
};

// Applies each text, as bad.txt, to fresh copies of the original: each is refused with its
// message, and no file is written.
void expect_refused(const ApplyTarget& target, const std::vector<RefusedText>& cases);

// The other side of a refusal table: texts at the limits its refusals lie just beyond, each a
// section line and then fields as the dump writes them. Each is applied, as good.txt, to fresh
// copies of the original: it is taken, every file changes, and every file's dump then holds those
// fields as they were given. A limit that is refused itself fails here, where its refusal passes.
void expect_taken(const ApplyTarget& target, const std::vector<std::string>& texts);

}  // namespace qv::test
