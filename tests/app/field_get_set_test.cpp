#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_folder.h"
#include "support/text.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using FieldGetSet = test::ProgramFolder;

const std::string sequences = "printer.Standard Sequence 5 (Underline)";
const std::string macro = "autoexec.Internal Autoexec";

// --get prints what the dump shows behind "=", a value of several lines as its own lines; the
// name is the section and the field as the dump writes them, blanks and parentheses included.
TEST_F(FieldGetSet, GetPrintsTheValueAsTheDumpShowsIt) {
  const auto quiet = qvconfig({"--get", "flags.Quiet", "QV.EXE"});
  EXPECT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "Off\n");
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(qvconfig({"--get", sequences, "QV.EXE"}).out, "empty\n");

  const std::string dump = qvconfig({"--dump", "QV.EXE"}).out;
  const auto keys = qvconfig({"--get", "keyboard.Command Keys", "QV.EXE"});
  EXPECT_EQ(keys.status, 0) << keys.err;
  ASSERT_TRUE(test::contains(keys.out, "\n")) << keys.out;
  std::string as_dumped = "\nCommand Keys =\n";
  for (std::size_t at = 0; at < keys.out.size();) {
    const std::size_t end = keys.out.find('\n', at);
    as_dumped += "  |" + keys.out.substr(at, end - at) + "\n";
    at = end + 1;
  }
  EXPECT_TRUE(test::contains(dump, as_dumped)) << keys.out;
}

// --set is an --apply of its one field: each file changes, a value that is there already

// A name on the command line is read as a text's names are: in any case, colours also as colors.
TEST_F(FieldGetSet, NamesAreReadAsATextReadsThem) {
  EXPECT_EQ(qvconfig({"--get", "FLAGS.quiet", "QV.EXE"}).out, "Off\n");
  EXPECT_EQ(qvconfig({"--get", "colors.Display Color", "QV.EXE"}).out,
            qvconfig({"--get", "colours.Display Color", "QV.EXE"}).out);
  const auto set = qvconfig({"--set", "Flags.QUIET=On", "QV.EXE"});
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(qvconfig({"--get", "flags.Quiet", "QV.EXE"}).out, "On\n");
}
// rewrites nothing, and --backup keeps the old file as --apply keeps it.
TEST_F(FieldGetSet, SetChangesEachFileAsApplyDoes) {
  write("COPY.EXE", original);
  const auto r = qvconfig({"--set", "flags.Quiet=On", "--backup", "QV.EXE", "COPY.EXE"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
  for (const char* file : {"QV.EXE", "COPY.EXE"}) {
    EXPECT_EQ(qvconfig({"--get", "flags.Quiet", file}).out, "On\n") << file;
  }
  EXPECT_TRUE(read("QV.BAK") == original);
  EXPECT_TRUE(read("COPY.BAK") == original);

  // The same bytes as the one-line text applied: one write path.
  write("APPLIED.EXE", original);
  write("quiet.txt", "[flags]\nQuiet = On\n");
  ASSERT_EQ(qvconfig({"--apply", "quiet.txt", "APPLIED.EXE"}).status, 0);
  EXPECT_TRUE(read("APPLIED.EXE") == read("QV.EXE"));

  // Blanks around the name and the value are a text line's; nothing to change, no backup.
  fs::remove(folder / "QV.BAK");
  const std::string changed = read("QV.EXE");
  EXPECT_EQ(qvconfig({"--backup", "--set=flags. Quiet = On ", "QV.EXE"}).status, 0);
  EXPECT_FALSE(fs::exists(folder / "QV.BAK"));
  EXPECT_TRUE(read("QV.EXE") == changed);
}

// The value is all behind the first "=", and a '\n' in it parts its lines: what --get prints
// of one file, --set gives another.
TEST_F(FieldGetSet, SetTakesWhatGetPrints) {
  ASSERT_EQ(qvconfig({"--set", macro + "=a=b\n<Blank>c", "QV.EXE"}).status, 0);
  const auto got = qvconfig({"--get", macro, "QV.EXE"});
  EXPECT_EQ(got.out, "a=b\n<Blank>c\n");
  write("COPY.EXE", original);
  std::string value = got.out;
  value.pop_back();
  const auto r = qvconfig({"--set", macro + "=" + value, "COPY.EXE"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(read("COPY.EXE") == read("QV.EXE"));
}

// A value a file refuses, a file that is not loaded, one that cannot be written: no file is
// written, as with --apply; the refusal names the field, not a line of a text nobody wrote.
TEST_F(FieldGetSet, SetWritesNothingOnARefusal) {
  write("COPY.EXE", original);
  const auto maybe = qvconfig({"--set", "flags.Quiet=Maybe", "QV.EXE", "COPY.EXE"});
  EXPECT_EQ(maybe.status, 1);
  EXPECT_EQ(maybe.err,
            "qvconfig: --set flags.Quiet: expected On or Off, not \"Maybe\" (in QV.EXE); "
            "nothing was written\n");

  const auto missing = qvconfig({"--set", "flags.Quiet=On", "QV.EXE", "NONE.EXE"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(test::contains(missing.err, "nothing was written")) << missing.err;

  fs::permissions(folder / "COPY.EXE", fs::perms::owner_read);
  const auto read_only = qvconfig({"--set", "flags.Quiet=On", "QV.EXE", "COPY.EXE"});
  EXPECT_EQ(read_only.status, 1);
  EXPECT_TRUE(test::contains(read_only.err, "COPY.EXE: cannot write: ")) << read_only.err;
  EXPECT_TRUE(read("QV.EXE") == original);
  EXPECT_TRUE(read("COPY.EXE") == original);
}

// A malformed argument is a bad command line; a name that fits no section or field is refused
// as --apply refuses a text that names one, before any file is read.
TEST_F(FieldGetSet, NamesThatFitNoField) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::string sections =
      "only flags, colours, display, keyboard, fonts, commands, disk, numeric, printer, "
      "autoexec, status";
  const std::vector<Case> cases = {
      {{"--get", "flagsQuiet", "QV.EXE"}, 2, "qvconfig: --get wants a field, as in --get"},
      {{"--get", "flags.", "QV.EXE"}, 2, "qvconfig: --get wants a field, as in --get"},
      {{"--set", "flags.Quiet", "QV.EXE"}, 2, "qvconfig: --set wants a field and its value"},
      {{"--set", "=On", "QV.EXE"}, 2, "qvconfig: --set wants a field and its value"},
      {{"--get", "flags.Quiet", "A.EXE", "B.EXE"}, 2, "qvconfig: --get wants one executable"},
      {{"--set", "flags.Quiet=On"}, 2, "qvconfig: --set wants one executable or more"},
      {{"--get", "flags.Quiet", "--dump", "QV.EXE"},
       2,
       "qvconfig: --dump, --diff, --apply, --get and --set go one at a time"},
      {{"--get", "flag.Quiet", "NONE.EXE"},
       1,
       "qvconfig: --get: no section \"flag\", " + sections + "\n"},
      {{"--get", "flags.Quite", "QV.EXE"}, 1, "qvconfig: --get: no field \"Quite\" in [flags]\n"},
      {{"--set", "colrs.Quiet=On", "QV.EXE"},
       1,
       "qvconfig: --set: no section \"colrs\", " + sections + "; nothing was written\n"},
      {{"--set", "colors.Quiet=On", "QV.EXE"},
       1,
       "qvconfig: --set: no field \"Quiet\" in [colours]; nothing was written\n"},
      {{"--set", "printer.Standard Sequence 5=empty", "QV.EXE"},
       1,
       "qvconfig: --set: no field \"Standard Sequence 5\" in [printer]; nothing was written\n"},
  };
  for (const Case& c : cases) {
    const auto r = qvconfig(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[1] << "\n" << r.err;
    EXPECT_TRUE(r.err.starts_with(c.err)) << c.args[1] << "\n" << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(read("QV.EXE") == original);
}

}  // namespace
}  // namespace qv
