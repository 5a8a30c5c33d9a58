// A region save file typed with the executable's own name would replace the executable being
// configured by a few bytes of it; the save is refused with the editor's message instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/key_codes.h"
#include "shell/program.h"
#include "support/scenario.h"

namespace qv {
namespace {

using test::Scenario;

TEST(RegionSaveKeepsTarget, TheExecutableIsNeverASaveFile) {
  for (const std::string typed : {"QV.EXE", "qv.exe", "A:QV.EXE"}) {
    Scenario s;
    s.start().key(key::f(0)).key(key::f(1)).keys(typed).key(key::ret);  // save flags
    s.key(key::ret).key(key::ret);                                      // leave
    EXPECT_EQ(s.run(), exit_status::normal) << typed;
    EXPECT_EQ(s.read_file("QV.EXE"), s.original()) << typed;
    EXPECT_NE(s.device().output_text().find("Error Saving Flags"), std::string::npos) << typed;
  }
}

TEST(RegionSaveKeepsTarget, OtherNamesAndTheOtherExecutableAreSaved) {
  Scenario s;
  const auto drive_b = s.add_drive('B');
  s.start().key(key::f(0));
  s.key(key::f(1)).keys("B:QV.EXE").key(key::ret);      // the same name on another drive
  s.key(key::f(1)).keys("A:QVDEMO.EXE").key(key::ret);  // not the executable loaded
  s.key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.read_file("QV.EXE"), s.original());
  EXPECT_EQ(s.read_file("QVDEMO.EXE").size(), 60U);
  EXPECT_TRUE(std::filesystem::exists(drive_b / "QV.EXE"));
  EXPECT_EQ(s.device().output_text().find("Error Saving Flags"), std::string::npos);
}

}  // namespace
}  // namespace qv
