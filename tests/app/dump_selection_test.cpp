// --dump of several files, each under a heading of its own or as a JSON object a line, and
// --section for --dump and --diff: the one section named, as the whole dump or diff shows it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "program_folder.h"

namespace qv {
namespace {

using Json = nlohmann::ordered_json;

class DumpSelection : public test::ProgramFolder {
 protected:
  DumpSelection() {
    std::filesystem::create_directory(folder / "copy");
    write("copy/QV.EXE", original);
    const auto r = qvconfig({"--apply", "-", "copy/QV.EXE"}, "[flags]\nQuiet = On\n");
    EXPECT_EQ(r.status, 0) << r.err;
  }
  std::string dump(const std::string& file) {
    const auto r = qvconfig({"--dump", file});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  }
};

// The lines of one section in a whole dump: from its [name] line to the blank line before the
// next, or the end.
std::string section_of(const std::string& dump, const std::string& name) {
  const std::size_t start = dump.find("\n[" + name + "]\n");
  if (start == std::string::npos) return "no section " + name;
  const std::size_t end = dump.find("\n\n", start + 1);
  return dump.substr(start + 1, end == std::string::npos ? std::string::npos : end - start);
}

TEST_F(DumpSelection, SeveralFilesEachUnderItsHeading) {
  const auto r = qvconfig({"--dump", "QV.EXE", "copy/QV.EXE"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "==> QV.EXE <==\n" + dump("QV.EXE") + "\n==> copy/QV.EXE <==\n" + dump("copy/QV.EXE"));

  // A file that is not loaded is told, and the others are dumped all the same.
  const auto missing = qvconfig({"--dump", "NONE.EXE", "copy/QV.EXE"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err.find("qvconfig: NONE.EXE: "), 0U) << missing.err;
  EXPECT_EQ(missing.out, "==> copy/QV.EXE <==\n" + dump("copy/QV.EXE"));
  EXPECT_EQ(qvconfig({"--dump", "NONE.EXE", "NONE.EXE"}).out, "");
}

// Whether this build runs under AddressSanitizer, whose shadow memory counts as data of its own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool address_sanitizer = true;
#else
constexpr bool address_sanitizer = false;
#endif
#else
constexpr bool address_sanitizer = false;
#endif

// A dump of many files holds one file's text at a time: 4000 names, whose texts together come
// to some 90 MB, are dumped within 32 MB of data, where a dump that kept them all runs out.
TEST_F(DumpSelection, ManyFilesAreDumpedOneAtATime) {
  if (address_sanitizer) GTEST_SKIP() << "the sanitizer's own memory counts against the limit";
  std::vector<std::string> argv = {
      "/bin/sh", "-c", "ulimit -d 32768; exec \"$0\" \"$@\" >/dev/null", QVCONFIG_BINARY, "--dump"};
  argv.insert(argv.end(), 4000, "QV.EXE");
  const auto r = test::run_process(argv, "", folder);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

// One object a line, named by the path it was given, holding what the file's own dump holds.
TEST_F(DumpSelection, SeveralFilesAsAStreamOfJsonObjects) {
  const std::vector<std::string> files = {"QV.EXE", "copy/QV.EXE", "QV.EXE"};
  std::vector<std::string> args = {"--dump=json"};
  args.insert(args.end(), files.begin(), files.end());
  const auto r = qvconfig(args);
  EXPECT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(std::getline(lines, line));
    const Json got = Json::parse(line);
    Json alone = Json::parse(qvconfig({"--dump=json", file}).out);
    alone["file"] = file;
    EXPECT_EQ(got, alone);
  }
  EXPECT_FALSE(std::getline(lines, line)) << line;
}

TEST_F(DumpSelection, OneSectionOfADump) {
  for (const std::string name : {"flags", "colours", "status"}) {
    SCOPED_TRACE(name);
    const auto r = qvconfig({"--dump", "--section=" + name, "copy/QV.EXE"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, section_of(dump("copy/QV.EXE"), name));

    const Json whole = Json::parse(qvconfig({"--dump=json", "QV.EXE"}).out);
    const Json one = Json::parse(qvconfig({"--dump=json", "--section", name, "QV.EXE"}).out);
    Json expected = whole;
    expected["sections"] = Json::object();
    expected["sections"][name] = whole["sections"][name];
    EXPECT_EQ(one, expected);
  }
  // What a section's dump gives applies back as it stands.
  write("flags.txt", qvconfig({"--dump", "--section=flags", "copy/QV.EXE"}).out);
  EXPECT_EQ(qvconfig({"--apply", "flags.txt", "QV.EXE"}).status, 0);
  EXPECT_TRUE(read("QV.EXE") == read("copy/QV.EXE"));
}

TEST_F(DumpSelection, OneSectionOfADiff) {
  const auto flags = qvconfig({"--diff", "--section=flags", "QV.EXE", "copy/QV.EXE"});
  EXPECT_EQ(flags.status, 1) << flags.err;
  EXPECT_EQ(flags.out, "--- QV.EXE\n+++ copy/QV.EXE\n[flags]\n-Quiet = Off\n+Quiet = On\n");
  // Another section is equal, whatever differs elsewhere.
  const auto disk = qvconfig({"--diff", "--section=disk", "QV.EXE", "copy/QV.EXE"});
  EXPECT_EQ(disk.status, 0) << disk.err;
  EXPECT_EQ(disk.out, "");
}

// A section is named as a text's section line names it: in any case, colours also as colors.
TEST_F(DumpSelection, ASectionIsNamedAsATextNamesIt) {
  for (const auto& [loose, plain] : std::vector<std::pair<std::string, std::string>>{
           {"colors", "colours"}, {"Flags", "flags"}, {"COLOURS", "colours"}}) {
    const auto r = qvconfig({"--dump", "--section=" + loose, "QV.EXE"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, qvconfig({"--dump", "--section=" + plain, "QV.EXE"}).out) << loose;
  }
}

TEST_F(DumpSelection, AnUnknownSectionIsABadCommandLine) {
  const std::vector<std::vector<std::string>> lines = {
      {"--dump", "--section=colrs", "QV.EXE"},
      {"--dump=json", "--section=Flag", "QV.EXE"},
      {"--diff", "--section=nope", "QV.EXE", "copy/QV.EXE"},
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(line[1]);
    const auto r = qvconfig(line);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("--section wants one of flags, colours, display, keyboard, fonts, "
                         "commands, disk, numeric, printer, autoexec, status, not \""),
              std::string::npos)
        << r.err;
  }
  const auto apply = qvconfig({"--apply", "-", "--section=flags", "QV.EXE"}, "[flags]\n");
  EXPECT_EQ(apply.status, 2);
  EXPECT_NE(apply.err.find("--section goes with --dump or --diff"), std::string::npos);
  EXPECT_TRUE(read("QV.EXE") == original);
}

}  // namespace
}  // namespace qv
