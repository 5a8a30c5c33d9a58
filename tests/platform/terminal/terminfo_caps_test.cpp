#include "platform/terminal/terminfo_caps.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/terminfo_library.h"

namespace qv {
namespace {

TerminfoCaps from_database(const std::string& name) {
  std::string error;
  auto caps = TerminfoCaps::from_terminfo(name, error);
  EXPECT_TRUE(caps.has_value()) << error;
  return caps ? std::move(*caps) : TerminfoCaps(CapabilityTable{});
}

TEST(TerminfoCaps, XtermFromTheDatabase) {
  const TerminfoCaps caps = from_database("xterm-256color");
  ASSERT_TRUE(caps.known());
  EXPECT_EQ(caps.cup(1, 1), "\x1b[1;1H");
  EXPECT_EQ(caps.cup(24, 80), "\x1b[24;80H");
  EXPECT_EQ(caps.cuf(5), "\x1b[5C");
  EXPECT_EQ(caps.ech(1), "\x1b[1X");
  EXPECT_EQ(caps.str(Cap::el), "\x1b[K");
  // Standout is reverse video there, and rmso ends just that, not the character set.
  EXPECT_EQ(caps.reverse_on(), "\x1b[7m");
  EXPECT_EQ(caps.reverse_off(), "\x1b[27m");
  EXPECT_FALSE(caps.reverse_off_resets());
  EXPECT_EQ(caps.str(Cap::smacs), "\x1b(0");
  EXPECT_EQ(caps.acs('q'), 'q');
  EXPECT_EQ(caps.acs('l'), 'l');
  EXPECT_FALSE(caps.acs('0').has_value());  // xterm's acsc has no block
  EXPECT_TRUE(caps.has(Cap::smcup));
  EXPECT_TRUE(caps.delays_wrap());
  // Key strings for the key decoder, standard and extended.
  EXPECT_EQ(caps.own("kf1"), "\x1bOP");
  EXPECT_EQ(caps.own("kHOM"), "\x1b[1;2H");
}

TEST(TerminfoCaps, ScreenKeepsReverseVideoApartFromItsItalicStandout) {
  const TerminfoCaps caps = from_database("screen");
  ASSERT_TRUE(caps.known());
  EXPECT_EQ(caps.own("smso"), "\x1b[3m");
  EXPECT_EQ(caps.reverse_on(), "\x1b[7m");
  EXPECT_EQ(caps.reverse_off(), caps.str(Cap::sgr0));
  EXPECT_TRUE(caps.reverse_off_resets());
  EXPECT_EQ(caps.str(Cap::smacs), "\x0e");
  EXPECT_FALSE(caps.str(Cap::enacs).empty());
}

TEST(TerminfoCaps, DumbBorrowsOnlyWhatPaintingNeeds) {
  const TerminfoCaps caps = from_database("dumb");
  ASSERT_TRUE(caps.known());
  EXPECT_EQ(caps.cup(3, 4), "\x1b[3;4H");
  EXPECT_EQ(caps.str(Cap::bel), "\x07");
  // A terminal the database knows without these has none; xterm's would be garbage on it.
  EXPECT_FALSE(caps.has(Cap::smcup));
  EXPECT_FALSE(caps.has(Cap::civis));
  EXPECT_FALSE(caps.acs('q').has_value());
  EXPECT_TRUE(caps.cuf(3).empty());
}

TEST(TerminfoCaps, UnknownNamesGetXterm) {
  for (const std::string name : {"no-such-terminal-qv", ""}) {
    const TerminfoCaps caps = from_database(name);
    EXPECT_FALSE(caps.known()) << name;
    EXPECT_EQ(caps.cup(2, 3), "\x1b[2;3H") << name;
    EXPECT_EQ(caps.str(Cap::smcup), "\x1b[?1049h\x1b[22;0;0t") << name;
    EXPECT_EQ(caps.acs('q'), 'q') << name;
    EXPECT_EQ(caps.reverse_off(), "\x1b[27m") << name;
  }
}

TEST(TerminfoCaps, H19EitherFromTheDatabaseOrAsXterm) {
  // The h19 entry comes with the fuller terminal database, which a machine may lack.
  const TerminfoCaps caps = from_database("h19");
  if (caps.known()) {
    EXPECT_EQ(caps.cup(1, 1), "\x1bY  ");
    EXPECT_EQ(caps.str(Cap::el), "\x1bK");
    EXPECT_EQ(caps.reverse_on(), "\x1bp");
    EXPECT_EQ(caps.reverse_off(), "\x1bq");
  } else {
    EXPECT_EQ(caps.cup(1, 1), "\x1b[1;1H");
  }
}

TEST(TerminfoCaps, TableStringsAreFormattedAndLoseTheirPadding) {
  CapabilityTable table;
  table.strings = {{"cup", "\x1b[%i%p1%d;%p2%dH$<5>"},
                   {"el", "\x1b[K$<3/>"},
                   {"smso", "\x1b[7m$<2>"},
                   {"rmso", "\x1b[m$<2>"},
                   {"sgr0", "\x1b[m"},
                   {"acsc", "``aaffggjjkkllmmnnooppqqrrss"},
                   {"smacs", "\x0e"},
                   {"rmacs", "\x0f"},
                   {"note", "$<x>kept"}};
  const TerminfoCaps caps(table);
  EXPECT_EQ(caps.cup(10, 20), "\x1b[10;20H");
  EXPECT_EQ(caps.str(Cap::el), "\x1b[K");
  EXPECT_EQ(caps.own("el"), "\x1b[K$<3/>");
  EXPECT_EQ(caps.reverse_on(), "\x1b[7m");
  // vt100's rmso resets every attribute; the painter must not trust the character set after it.
  EXPECT_TRUE(caps.reverse_off_resets());
  EXPECT_EQ(caps.acs('j'), 'j');
  EXPECT_FALSE(caps.acs('x').has_value());
  EXPECT_EQ(strip_padding("$<x>kept$<"), "$<x>kept$<");
}

TEST(TerminfoLibrary, LoadedByTheBuildsSonameAndAMissingOneIsAReasonNotACrash) {
  std::string error;
  const TerminfoLibrary* library = terminfo_library(error);
  ASSERT_NE(library, nullptr) << error;
  EXPECT_EQ(std::string(terminfo_soname).rfind("libtinfo.so.", 0), 0U) << terminfo_soname;
  EXPECT_NE(library->string_names[0], nullptr);

  const auto missing = load_terminfo_library("libtinfo-none.so.0", error);
  EXPECT_FALSE(missing.has_value());
  EXPECT_NE(error.find("libtinfo-none.so.0"), std::string::npos) << error;
  // A library that is there but is not the terminal library lacks its names.
  const auto wrong = load_terminfo_library("libc.so.6", error);
  EXPECT_FALSE(wrong.has_value());
  EXPECT_EQ(error, "libc.so.6 has no setupterm");
}

}  // namespace
}  // namespace qv
