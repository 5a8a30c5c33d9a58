#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "shell/program.h"
#include "support/saved_region.h"
#include "support/scenario.h"

namespace qv {
namespace {

using test::Scenario;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t autoexec_area = 14;

// Reads a macro of these bytes into the internal autoexec, saves and leaves.
void read_macro_and_save(Scenario& s, const Bytes& macro) {
  s.write_file("AUTOEXEC.MAC", macro);
  s.start().key(key::f(9)).key(key::f(0)).key(key::ret).key(key::ret);
  s.key(key::f(12)).key(key::ret);
}

// Whether a saved file loads again and what the first screen after the drive prompt says.
std::string load_again(const demo::Options& options, const Bytes& file) {
  Scenario t(options);
  t.write_file("QV.EXE", file);
  t.start().key(key::ret);
  t.run();
  return t.text_at_key(1);
}

// A header that claims one byte more than the file holds adds no page for an insertion of up to
// 511 bytes; the region still must not end behind what the save writes.
TEST(SaveRoom, AnInsertionIntoAHeadersSlackIsSavedWhole) {
  demo::Options slack;
  slack.file_size = 120 * 512;
  slack.image_size = slack.file_size + 1;
  slack.edat_index = 9700;  // the region ends 33 bytes before the tail's end
  Scenario s(slack);
  const Bytes macro(300, 0x5A);
  read_macro_and_save(s, macro);
  EXPECT_EQ(s.run(), exit_status::normal);

  const Bytes saved = s.read_file("QV.EXE");
  EXPECT_EQ(saved.size(), slack.file_size + 512);
  const Bytes area = test::region_in(s, saved).area(autoexec_area);
  ASSERT_GE(area.size(), macro.size());
  EXPECT_EQ(Bytes(area.end() - static_cast<long>(macro.size()), area.end()), macro);
  EXPECT_NE(load_again(slack, saved).find("F0     Change Flags"), std::string::npos);
}

// With EDAT low in the tail, growth that would carry it out of the tail the next load reads is
// refused, and even the page padding of a plain save is left out, so that every saved file loads.
TEST(SaveRoom, EdatLowInTheTailStaysInsideTheNextLoad) {
  demo::Options low;
  low.edat_index = 100;
  {
    Scenario s(low);
    read_macro_and_save(s, Bytes(1000, 0x11));
    EXPECT_EQ(s.run(), exit_status::normal);
    EXPECT_EQ(s.at_key(4).row_trimmed(1), "Not Enough Room In QV.EXE For This Change");
    const Bytes saved = s.read_file("QV.EXE");
    EXPECT_EQ(saved.size(), low.file_size);
    EXPECT_EQ(test::region_in(s, saved), test::region_in(s, s.original()));
    EXPECT_NE(load_again(low, saved).find("F0     Change Flags"), std::string::npos);
  }
  Scenario s(low);
  const Bytes macro(50, 0x22);
  read_macro_and_save(s, macro);
  EXPECT_EQ(s.run(), exit_status::normal);
  const Bytes saved = s.read_file("QV.EXE");
  const Bytes area = test::region_in(s, saved).area(autoexec_area);
  ASSERT_GE(area.size(), macro.size());
  EXPECT_EQ(Bytes(area.end() - static_cast<long>(macro.size()), area.end()), macro);
  EXPECT_NE(load_again(low, saved).find("F0     Change Flags"), std::string::npos);
}

TEST(SaveRoom, AFileLargerThanAnyExecutableIsRefusedAtLoad) {
  // One byte more than 65535 pages, and a file too large to count in 32 bits (sparse, so it
  // costs no disk).
  for (const std::uintmax_t size : {std::uintmax_t{65535} * 512 + 1, std::uintmax_t{5} << 30}) {
    Scenario s;
    std::filesystem::resize_file(s.folder() / "QV.EXE", size);
    s.start();
    EXPECT_EQ(s.run(), exit_status::not_loaded) << size;
    EXPECT_NE(s.device().output_text().find("\aQV.EXE Is Larger Than Any Executable Can Be\r\n"),
              std::string::npos)
        << size;
  }
}

}  // namespace
}  // namespace qv
