// The output of --diff taken back by --apply: the change from one file to another carried onto
// other copies, each of which may differ elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "program_folder.h"
#include "support/text.h"

namespace qv {
namespace {

using Records = std::vector<std::string>;

class DiffApply : public test::ProgramFolder {
 protected:
  // The records of the keyboard's Command Keys as a file's dump shows them.
  Records command_keys(const std::string& file) {
    const std::string dump = qvconfig({"--dump", file}).out;
    Records records;
    std::size_t at = dump.find("\nCommand Keys =\n");
    EXPECT_NE(at, std::string::npos);
    at = dump.find('\n', at + 1) + 1;
    while (dump.compare(at, 3, "  |") == 0) {
      const std::size_t end = dump.find('\n', at);
      records.push_back(dump.substr(at + 3, end - at - 3));
      at = end + 1;
    }
    return records;
  }

  // A copy of the original with the text applied to it.
  void make(const std::string& file, const std::string& text) {
    write(file, original);
    write("edit.txt", text);
    const auto r = qvconfig({"--apply", "edit.txt", file});
    ASSERT_EQ(r.status, 0) << r.err;
  }

  static std::string command_keys_text(const Records& records) {
    std::string text = "[keyboard]\nCommand Keys =\n";
    for (const std::string& record : records) text += "  |" + record + "\n";
    return text;
  }

  static void replace(Records& records, const std::string& from, const std::string& to) {
    const auto at = std::find(records.begin(), records.end(), from);
    ASSERT_NE(at, records.end()) << from;
    *at = to;
  }
  static void insert_after(Records& records, const std::string& after, const std::string& added) {
    const auto at = std::find(records.begin(), records.end(), after);
    ASSERT_NE(at, records.end()) << after;
    records.insert(at + 1, added);
  }
  static void remove(Records& records, const std::string& gone) {
    const auto at = std::find(records.begin(), records.end(), gone);
    ASSERT_NE(at, records.end()) << gone;
    records.erase(at);
  }

  // A.EXE is the original; B.EXE has a number changed, and one record of Command Keys changed,
  // one added behind it and one removed further on.
  void make_list_change() {
    write("A.EXE", original);
    Records b = command_keys("A.EXE");
    replace(b, "CTRL-B   1420", "CTRL-B   2000");
    insert_after(b, "CTRL-B   2000", "CTRL-C   1234");
    remove(b, "CTRL-K   1496");
    make("B.EXE", "[display]\nMain Screen Error Line Position = 11\n" + command_keys_text(b));
    const auto diff = qvconfig({"--diff", "A.EXE", "B.EXE"});
    ASSERT_EQ(diff.status, 1) << diff.err;
    write("change.diff", diff.out);
  }
};

TEST_F(DiffApply, AFlagAndANumberAreCarriedOntoCopiesThatDifferElsewhere) {
  write("A.EXE", original);
  make("B.EXE", "[flags]\nQuiet = On\n[display]\nMain Screen Error Line Position = 11\n");
  make("C.EXE", "[flags]\nIC = On\n");
  make("D.EXE", "[display]\nMain Screen Status Line Position = 16\n");
  const auto diff = qvconfig({"--diff", "A.EXE", "B.EXE"});
  write("change.diff", diff.out);
  const auto r = qvconfig({"--apply", "change.diff", "C.EXE", "D.EXE"});
  ASSERT_EQ(r.status, 0) << r.err;

  // Each copy now differs from B only where it differed from A.
  EXPECT_EQ(qvconfig({"--diff", "B.EXE", "C.EXE"}).out,
            "--- B.EXE\n+++ C.EXE\n[flags]\n-IC = Off\n+IC = On\n");
  EXPECT_EQ(qvconfig({"--diff", "B.EXE", "D.EXE"}).out,
            "--- B.EXE\n+++ D.EXE\n[display]\n-Main Screen Status Line Position = 15\n"
            "+Main Screen Status Line Position = 16\n");
}

TEST_F(DiffApply, AListChangeIsCarriedOntoAListThatDiffersElsewhere) {
  make_list_change();
  // C's list has a record added at its head and another changed behind the records the diff
  // changes, so that each of them stands one place off from where it stood in A.
  Records c = command_keys("A.EXE");
  insert_after(c, "Null     1290", "CTRL-Z     77");
  replace(c, "CTRL-T   1495", "CTRL-T    999");
  make("C.EXE", command_keys_text(c));

  const auto r = qvconfig({"--apply", "change.diff", "C.EXE"});
  ASSERT_EQ(r.status, 0) << r.err;
  replace(c, "CTRL-B   1420", "CTRL-B   2000");
  insert_after(c, "CTRL-B   2000", "CTRL-C   1234");
  remove(c, "CTRL-K   1496");
  EXPECT_EQ(command_keys("C.EXE"), c);
}

// A file that holds neither what the diff changes nor what it changes it to is refused, naming
// the file, the field, what it holds and what was expected; no file is written, not even one
// the diff would fit.
TEST_F(DiffApply, AConflictIsRefusedAndNothingIsWritten) {
  make_list_change();
  const struct {
    std::string text;  // what makes C.EXE differ
    std::string message;
  } cases[] = {
      {"[display]\nMain Screen Error Line Position = 10\n",
       "qvconfig: change.diff:4: expected [display] Main Screen Error Line Position holding "
       "\"12\", or \"11\" with the change made, not \"10\" (in C.EXE); nothing was written\n"},
      // The record the diff changes holds another value.
      {command_keys_text({"CTRL-A   1283", "CTRL-B      1", "CTRL-D   1302"}),
       "qvconfig: change.diff:8: expected [keyboard] Command Keys holding the records "
       "\"CTRL-A   1283\", \"CTRL-B   1420\", \"CTRL-D   1302\" one after another, or "
       "\"CTRL-A   1283\", \"CTRL-B   2000\", \"CTRL-C   1234\", \"CTRL-D   1302\" with the "
       "change made; there it holds \"CTRL-A   1283\", \"CTRL-B      1\", \"CTRL-D   1302\" "
       "(in C.EXE); nothing was written\n"},
      // The record the diff removes is there, but not beside the record that places it.
      {command_keys_text(
           {"CTRL-A   1283", "CTRL-B   1420", "CTRL-D   1302", "CTRL-K   1496", "CTRL-L   1423"}),
       "qvconfig: change.diff:14: expected [keyboard] Command Keys holding the records "
       "\"CTRL-G   1342\", \"CTRL-K   1496\", \"CTRL-L   1423\" one after another, or "
       "\"CTRL-G   1342\", \"CTRL-L   1423\" with the change made; there it holds "
       "\"CTRL-D   1302\", \"CTRL-K   1496\", \"CTRL-L   1423\" (in C.EXE); nothing was "
       "written\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    make("C.EXE", c.text);
    write("D.EXE", original);
    const std::string before = read("C.EXE");
    const auto r = qvconfig({"--apply", "change.diff", "D.EXE", "C.EXE"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(read("C.EXE"), before);
    EXPECT_EQ(read("D.EXE"), original);
  }
}

// A copy that has the change already, lists and all, is left as it is: not even rewritten.
TEST_F(DiffApply, ADiffAlreadyCarriedChangesNothing) {
  make_list_change();
  const std::string before = read("B.EXE");
  const auto written = std::filesystem::last_write_time(folder / "B.EXE");
  const auto r = qvconfig({"--apply", "change.diff", "B.EXE"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read("B.EXE"), before);
  EXPECT_EQ(std::filesystem::last_write_time(folder / "B.EXE"), written);
}

TEST_F(DiffApply, ADiffIsTakenThroughAPipe) {
  make_list_change();
  write("C.EXE", original);
  const auto r = test::run_process({"/bin/sh", "-c",
                                    std::string(QVCONFIG_BINARY) + " --diff A.EXE B.EXE | " +
                                        QVCONFIG_BINARY + " --apply - C.EXE"},
                                   "", folder);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read("C.EXE"), read("B.EXE"));
}

}  // namespace
}  // namespace qv
