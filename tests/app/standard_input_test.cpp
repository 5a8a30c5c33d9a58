// "-" for the text of --apply and the script of --keys: standard input, read whole to the same
// bound as a file before anything is written or typed.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "program_folder.h"

namespace qv {
namespace {

using StandardInput = test::ProgramFolder;

TEST_F(StandardInput, ApplyTakesTheTextFromAPipe) {
  write("COPY.EXE", original);
  const auto r = qvconfig({"--apply", "-", "QV.EXE", "COPY.EXE"}, "[flags]\nQuiet = On\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(read("QV.EXE") != original);
  EXPECT_TRUE(read("COPY.EXE") == read("QV.EXE"));
  EXPECT_NE(qvconfig({"--dump", "COPY.EXE"}).out.find("\nQuiet = On\n"), std::string::npos);
}

// A refusal names standard input where it names a file, and writes nothing; a stream longer
// than a file may be is refused without being read to its end.
TEST_F(StandardInput, ApplyRefusesABadOrOversizedText) {
  const struct {
    std::string input;
    std::string message;
  } cases[] = {
      {"[flags]\nQuiet = Maybe\n", "qvconfig: standard input:2: expected "},
      {"[flags]\n", "qvconfig: standard input names no field"},
      {std::string((std::size_t{4} << 20) + 1, '#'),
       "qvconfig: cannot use standard input: larger than 4 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const auto r = qvconfig({"--apply", "-", "QV.EXE"}, c.input);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.find(c.message), 0U) << r.err;
    EXPECT_TRUE(read("QV.EXE") == original);
  }
  // At the bound itself the text is read, and only then found to name nothing.
  const auto at_bound =
      qvconfig({"--apply", "-", "QV.EXE"}, std::string(std::size_t{4} << 20, '#'));
  EXPECT_NE(at_bound.err.find("names no field"), std::string::npos) << at_bound.err;
}

TEST_F(StandardInput, KeysFromAPipeTypeAsAScriptFileDoes) {
  const std::string script = "CR F0 F0 F3 RETURN RETURN RETURN RETURN RETURN RETURN\nF12 RETURN\n";
  write("keys.txt", script);
  write("COPY.EXE", original);
  const auto from_file = qvconfig({"--terminal=h19", "--keys", "keys.txt"});
  ASSERT_EQ(from_file.status, 0) << from_file.err;
  const std::string saved = read("QV.EXE");
  ASSERT_TRUE(saved != original) << "the script saves a change";
  write("QV.EXE", original);
  const auto from_pipe = qvconfig({"--terminal=h19", "--keys", "-"}, script);
  EXPECT_EQ(from_pipe.status, 0) << from_pipe.err;
  EXPECT_EQ(from_pipe.out, from_file.out);
  EXPECT_TRUE(read("QV.EXE") == saved) << "the same change saved";

  const auto bad = qvconfig({"--terminal=h19", "--keys", "-"}, "CR NOSUCHKEY\n");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err.find("qvconfig: standard input:1:"), 0U) << bad.err;
  EXPECT_EQ(bad.out, "");
}

// With a terminal on standard input its keys are the person's: a script is not read from there.
TEST_F(StandardInput, KeysAreNotReadFromATerminal) {
  ASSERT_EQ(::access("/usr/bin/script", X_OK), 0) << "script(1) gives the program a terminal";
  const std::string command = std::string(QVCONFIG_BINARY) + " --keys -; echo EXIT=$?";
  const auto r =
      test::run_process({"/usr/bin/script", "-qec", command, "/dev/null"}, "", folder, 10);
  EXPECT_NE(r.out.find("--keys - reads the script from standard input, and that is a terminal"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("EXIT=2"), std::string::npos) << r.out;
  EXPECT_TRUE(read("QV.EXE") == original);
}

}  // namespace
}  // namespace qv
