#include "platform/os/image_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/mtools.h"
#include "support/process.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

ContentWriter writing(const std::string& s) {
  return [s](FileWriter& out) { return out.write(bytes(s)); };
}

std::string content(OpenFile& file) {
  std::string text(file.size(), '\0');
  file.read(0, {reinterpret_cast<std::uint8_t*>(text.data()), text.size()});
  return text;
}

// An image whose name the tool would take apart if it were given the name: it is given an open
// descriptor instead.
class ImageFileSystemTest : public ::testing::Test {
 protected:
  ImageFileSystemTest() {
    std::string pattern = (fs::temp_directory_path() / "qvimage-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    image = folder / "odd@@name.img";
    // The tests' own calls of the tool reach it by a plain name.
    fs::create_symlink(image.filename(), folder / "plain.img");
    EXPECT_EQ(tool({"/usr/bin/mformat", "-C", "-f", "360", "-i", "plain.img", "::"}).status, 0);
    put("QV.EXE", "as it was");
  }
  ~ImageFileSystemTest() override { fs::remove_all(folder); }
  test::ProcessResult tool(const std::vector<std::string>& argv) {
    return test::run_process(argv, "", folder);
  }
  // Another program's change of the image: a file put in with the tool itself.
  void put(const std::string& name, const std::string& text) {
    const fs::path loose = folder / "loose";
    test::run_process({"/bin/sh", "-c", "printf %s \"$0\" > loose", text}, "", folder);
    EXPECT_EQ(tool({"/usr/bin/mcopy", "-o", "-i", "plain.img", loose.string(), "::" + name}).status,
              0);
  }
  std::string inside(const std::string& name) {
    return tool({"/usr/bin/mcopy", "-n", "-i", "plain.img", "::" + name, "-"}).out;
  }
  std::unique_ptr<ImageFileSystem> drive() {
    const auto mcopy = find_mcopy();
    EXPECT_TRUE(mcopy);
    return std::make_unique<ImageFileSystem>(image, std::nullopt, mcopy.value_or("mcopy"), "B",
                                             [this](const std::string& t) { told.push_back(t); });
  }

  fs::path folder;
  fs::path image;
  std::vector<std::string> told;
};

// This run's own saves into the image (a backup, the file itself) are no change for the files
// read from it; another program's is, and is replaced only once accepted, keeping that program's
// other files.
TEST_F(ImageFileSystemTest, OwnSavesAreNoChangeAnotherProgramsIsUntilAccepted) {
  const auto files = drive();
  const auto qv = files->open(2, FcbName::from("qv      exe"));
  ASSERT_TRUE(qv);
  EXPECT_EQ(content(*qv), "as it was");
  EXPECT_FALSE(files->open(2, FcbName::from("NONE    EXE")));
  EXPECT_TRUE(files->is_same_file(*qv, 2, FcbName::from("QV      EXE")));
  EXPECT_FALSE(files->is_same_file(*qv, 2, FcbName::from("QV      BAK")));

  ASSERT_TRUE(files->write_file(2, FcbName::from("QV      BAK"), bytes(content(*qv))));
  EXPECT_EQ(files->change_since_read(*qv), FileChange::none);
  ASSERT_TRUE(files->replace_contents(*qv, writing("saved once")));
  EXPECT_EQ(content(*qv), "saved once");
  EXPECT_EQ(inside("QV.EXE"), "saved once");
  EXPECT_EQ(inside("QV.BAK"), "as it was");
  EXPECT_EQ(files->change_since_read(*qv), FileChange::none);

  put("OTHER.TXT", "the emulator's");
  EXPECT_EQ(files->change_since_read(*qv), FileChange::replaced);
  EXPECT_FALSE(files->replace_contents(*qv, writing("refused")));
  EXPECT_EQ(inside("QV.EXE"), "saved once");
  files->accept_replacing(*qv);
  ASSERT_TRUE(files->replace_contents(*qv, writing("saved twice")));
  EXPECT_EQ(inside("QV.EXE"), "saved twice");
  EXPECT_EQ(inside("OTHER.TXT"), "the emulator's");
  EXPECT_TRUE(told.size() == 1 && told[0].find("changed the image") != std::string::npos)
      << (told.empty() ? "" : told[0]);
}

}  // namespace
}  // namespace qv
