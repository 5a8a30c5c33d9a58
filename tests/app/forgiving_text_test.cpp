// A text to apply is read as forgivingly as loses nothing: a byte-order mark before it, names in
// any case of their letters, "[colors]" for "[colours]"; a misspelled name is answered with the
// nearest one. And a dump does not name its file, so that the dumps of copies compare equal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_folder.h"
#include "support/apply_cases.h"
#include "support/text.h"

namespace qv {
namespace {

using ForgivingText = test::ProgramFolder;

const std::string byte_order_mark = "\xEF\xBB\xBF";

// Each text, applied to a fresh copy, gives the very bytes its plain spelling gives, and those
// differ from the original: the loose spelling was read, not skipped.
TEST_F(ForgivingText, LooseSpellingsGiveWhatThePlainOnesGive) {
  struct Case {
    std::string loose, plain;
  };
  const std::string tab_on = "[flags]\nTab Character Display = On\n";
  const std::string status = "[colours]\nStatus Color = Yellow on Red\n";
  const std::vector<Case> cases = {
      {byte_order_mark + tab_on, tab_on},
      {byte_order_mark + "[flags]\r\nTab Character Display = On\r\n", tab_on},
      {byte_order_mark + "\n# a comment first\n" + tab_on, tab_on},
      {"[FLAGS]\ntab character DISPLAY = On\n", tab_on},
      {"[colors]\nStatus Color = Yellow on Red\n", status},
      {"[Colors]\nstatus color = Yellow on Red\n", status},
      {"[COLOURS]\nSTATUS COLOR = Yellow on Red\n", status},
      // A field of several lines, named in another case, keeps its "|" lines.
      {"[autoexec]\ninternal autoexec =\n  |<F0>find<F1>\n",
       "[autoexec]\nInternal Autoexec =\n  |<F0>find<F1>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loose);
    write("LOOSE.EXE", original);
    write("PLAIN.EXE", original);
    write("loose.txt", c.loose);
    write("plain.txt", c.plain);
    const auto loose = qvconfig({"--apply", "loose.txt", "LOOSE.EXE"});
    const auto plain = qvconfig({"--apply", "plain.txt", "PLAIN.EXE"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(loose.status, 0) << loose.err;
    EXPECT_EQ(loose.err, "");
    EXPECT_NE(read("PLAIN.EXE"), original);
    EXPECT_TRUE(read("LOOSE.EXE") == read("PLAIN.EXE")) << "not the plain spelling's bytes";
  }
}

// What the reading does not loosen: a name is still one name (the same field in two cases is
// given twice), a byte-order mark only before the text, and a name far from every other gets
// no guess; a near one gets the nearest.
TEST_F(ForgivingText, MisspelledNamesAreAnsweredWithTheNearestAndNothingIsWritten) {
  test::expect_refused(
      applying_to({"OTHER.EXE", "QV.EXE"}),
      {
          {"[flags]\nTab Charcter Display = On\n",
           "bad.txt:2: expected the name of a field of [flags], not \"Tab Charcter Display\" "
           "(did you mean \"Tab Character Display\"?); nothing was written"},
          {"[flags]\ntab charcter display = On\n",
           "not \"tab charcter display\" (did you mean \"Tab Character Display\"?); nothing"},
          {"[colours]\nStatus Colour = Yellow on Red\n",
           "bad.txt:2: expected the name of a field of [colours], not \"Status Colour\" (did you "
           "mean \"Status Color\"?); nothing was written"},
          {"[flags]\nFrobnicate = On\n",
           "bad.txt:2: expected the name of a field of [flags], not \"Frobnicate\"; nothing"},
          {"[flags]\nIC = On\n[colour]\n",
           "bad.txt:3: expected a section line, one of [flags, colours, display, keyboard, "
           "fonts, commands, disk, numeric, printer, autoexec, status] (did you mean "
           "[colours]?); nothing was written"},
          {"[dsk]\n", "] (did you mean [disk]?); nothing was written"},
          {"[printers\n",
           "bad.txt:1: expected a section line, one of [flags, colours, display, "
           "keyboard, fonts, commands, disk, numeric, printer, autoexec, status]; "
           "nothing was written"},
          {"[Flags]\nIC = On\nic = Off\n",
           "bad.txt:3: expected each field once; \"IC\" was given on line 2 already"},
          {"[flags]\n" + byte_order_mark + "IC = On\n",
           "bad.txt:2: expected the name of a field of [flags], not"},
          {byte_order_mark + byte_order_mark + "[flags]\n", "bad.txt:1: expected"},
      });
}

// The dumps of two copies with one configuration are one text, whatever the files are called,
// and its first line says what the text is.
TEST_F(ForgivingText, TheDumpsOfCopiesWithOneConfigurationAreTheSameText) {
  write("A.EXE", original);
  write("a-much-longer-name.exe", original);
  const auto a = qvconfig({"--dump", "A.EXE"});
  const auto b = qvconfig({"--dump", "a-much-longer-name.exe"});
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_TRUE(a.out.starts_with("# The configuration of a Quorvel executable\n# ")) << a.out;
  EXPECT_EQ(a.out, b.out);
  EXPECT_FALSE(test::contains(a.out, "A.EXE"));
  // The JSON form is a record of one file and names it.
  const auto json = qvconfig({"--dump=json", "A.EXE"});
  EXPECT_TRUE(test::contains(json.out, "\"file\": \"A.EXE\"")) << json.out.substr(0, 200);
}

}  // namespace
}  // namespace qv
