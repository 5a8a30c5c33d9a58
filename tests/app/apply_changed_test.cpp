#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_folder.h"
#include "support/process.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using ApplyChanged = test::ProgramFolder;

// --apply reads every file before it writes the first, so a file can change between its read and
// its write; here the second name is a link to the first, which the first write has replaced by
// then. That file is left as the other write made it, with the reason; the others are written.
TEST_F(ApplyChanged, AFileSavedOverSinceItsReadIsLeftWithTheReason) {
  write("quiet.txt", "[flags]\nQuiet = On\n");
  write("OTHER.EXE", original);
  fs::create_symlink("QV.EXE", folder / "LINK.EXE");
  for (const bool backup : {false, true}) {
    write("QV.EXE", original);
    fs::remove(folder / "QV.BAK");
    std::vector<std::string> args{"--apply", "quiet.txt", "QV.EXE", "LINK.EXE", "OTHER.EXE"};
    if (backup) args.insert(args.begin(), "--backup");
    const auto r = qvconfig(args);
    EXPECT_EQ(r.status, 1) << backup;
    EXPECT_NE(r.err.find("LINK.EXE: changed by another program since it was read; not written"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("Error Writing"), std::string::npos) << r.err;
    const std::string applied = read("QV.EXE");
    EXPECT_TRUE(applied != original);
    EXPECT_TRUE(read("OTHER.EXE") == applied);
    write("OTHER.EXE", original);
    // The backup of the link's file was not made from what the first write left there.
    if (backup) {
      EXPECT_TRUE(read("QV.BAK") == original);
    }
    EXPECT_FALSE(fs::exists(folder / "LINK.BAK"));
  }
}

}  // namespace
}  // namespace qv
