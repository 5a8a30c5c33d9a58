#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "program_folder.h"
#include "support/text.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A dry run's plan and the lines of -v and -q, against what --diff and a real run make of the
// same files.
class ApplyPlan : public test::ProgramFolder {
 protected:
  ApplyPlan() {
    write("on.txt", "[flags]\nQuiet = On\n");
    write("COPY.EXE", original);
    // A copy that has the change already, which a plan leaves out.
    write("SAME.EXE", original);
    EXPECT_EQ(qvconfig({"--apply", "on.txt", "SAME.EXE"}).status, 0);
    same = read("SAME.EXE");
  }

  // What --diff says of the file and the file with the text applied, under the file's name.
  std::string diff_of_change(const std::string& name) {
    write("SCRATCH.EXE", read(name));
    EXPECT_EQ(qvconfig({"--apply", "on.txt", "SCRATCH.EXE"}).status, 0);
    const auto r = qvconfig({"--diff", name, "SCRATCH.EXE"});
    EXPECT_EQ(r.status, 1) << r.err;
    fs::remove(folder / "SCRATCH.EXE");
    const std::string body = r.out.substr(r.out.find("\n+++ SCRATCH.EXE\n") + 17);
    return "--- " + name + "\n+++ " + name + "\n" + body;
  }

  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  std::string same;
};

// The plan is --diff's text file by file for the files that would change, and nothing else:
// no file written, touched or backed up, no temporary file left, status 0. --check is the same.
TEST_F(ApplyPlan, ADryRunPrintsEachChangeAsDiffDoesAndWritesNothing) {
  const std::string expected = diff_of_change("QV.EXE") + diff_of_change("COPY.EXE");
  const auto before = fs::last_write_time(folder / "QV.EXE");
  const auto listed = names();
  const std::vector<std::vector<std::string>> forms = {
      {"--apply", "--dry-run", "on.txt", "QV.EXE", "SAME.EXE", "COPY.EXE"},
      {"--backup", "--check", "--apply", "on.txt", "QV.EXE", "SAME.EXE", "COPY.EXE"},
      {"--apply", "on.txt", "--dry-run", "QV.EXE", "SAME.EXE", "COPY.EXE", "./QV.EXE"},
  };
  for (const auto& args : forms) {
    const auto r = qvconfig(args);
    EXPECT_EQ(r.status, 0) << args[1] << r.err;
    EXPECT_EQ(r.err, "") << args[1];
    EXPECT_EQ(r.out, expected) << args[1];
    EXPECT_TRUE(read("QV.EXE") == original);
    EXPECT_TRUE(read("COPY.EXE") == original);
    EXPECT_TRUE(read("SAME.EXE") == same);
    EXPECT_EQ(fs::last_write_time(folder / "QV.EXE"), before);
    EXPECT_EQ(names(), listed) << args[1];
  }
  // --set plans its one field the same way.
  const auto set = qvconfig({"--dry-run", "--set", "flags.Quiet=On", "QV.EXE"});
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.out, diff_of_change("QV.EXE"));
  EXPECT_TRUE(read("QV.EXE") == original);
}

// A plan that could not be carried out is refused as the run would be, with nothing printed.
TEST_F(ApplyPlan, ADryRunRefusesWhatTheRunWouldRefuse) {
  fs::permissions(folder / "COPY.EXE", fs::perms::owner_read | fs::perms::group_read);
  const auto r = qvconfig({"--apply", "--dry-run", "on.txt", "QV.EXE", "COPY.EXE"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "qvconfig: COPY.EXE: cannot write: Permission denied\nqvconfig: nothing was written\n");
}

// -v tells each file as named, in a real run and in a plan; -q leaves out the differences.
TEST_F(ApplyPlan, VerboseAndQuietLines) {
  struct Case {
    std::vector<std::string> options;
    std::string out;
  };
  const std::string plan = diff_of_change("QV.EXE");
  const std::vector<Case> cases = {
      {{"-q", "--dry-run"}, ""},
      {{"--quiet", "--verbose", "--dry-run"}, "QV.EXE: would be written\nSAME.EXE: unchanged\n"},
      {{"-v", "--dry-run"}, "QV.EXE: would be written\nSAME.EXE: unchanged\n" + plan},
      {{"-q"}, ""},
      {{}, ""},
      {{"-v"}, "QV.EXE: written\nSAME.EXE: unchanged\n"},
  };
  for (const Case& c : cases) {
    write("QV.EXE", original);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--apply", "on.txt", "QV.EXE", "SAME.EXE"});
    const auto r = qvconfig(args);
    std::string label;
    for (const std::string& option : c.options) label += option + " ";
    EXPECT_EQ(r.status, 0) << label << r.err;
    EXPECT_EQ(r.out, c.out) << label;
    const bool dry = test::contains(label, "dry");
    EXPECT_EQ(read("QV.EXE") == original, dry) << label;
    EXPECT_TRUE(read("SAME.EXE") == same) << label;
  }
}

// The plan's options belong to --apply and --set alone.
TEST_F(ApplyPlan, ThePlansOptionsGoWithApplySetOrImportFontOnly) {
  for (const char* option : {"--dry-run", "--check", "-v", "-q"}) {
    const auto r = qvconfig({option, "--dump", "QV.EXE"});
    EXPECT_EQ(r.status, 2) << option;
    EXPECT_TRUE(
        test::contains(r.err, "--dry-run, -v and -q go with --apply, --set or --import-font"))
        << r.err;
  }
}

}  // namespace
}  // namespace qv
