#include "platform/os/fat_volume.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/process.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Files read along their cluster chains, against what the tool reads out of the same images.
class FatVolumeTest : public ::testing::Test {
 protected:
  FatVolumeTest() {
    std::string pattern = (fs::temp_directory_path() / "qvfat-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
  }
  ~FatVolumeTest() override { fs::remove_all(folder); }
  test::ProcessResult tool(const std::vector<std::string>& argv) {
    return test::run_process(argv, "", folder);
  }
  void put(const std::string& image, const std::string& name, const std::string& text) {
    std::ofstream(folder / "loose", std::ios::binary) << text;
    ASSERT_EQ(tool({"/usr/bin/mcopy", "-o", "-i", image, "loose", "::" + name}).status, 0);
  }
  // A file cut in two by a hole another file left: its chain jumps, and its last cluster is
  // only partly its own; an empty file has no cluster at all.
  void fragmented_files(const std::string& image) {
    put(image, "A.TXT", std::string(3000, 'a'));
    put(image, "B.TXT", std::string(5000, 'b'));
    put(image, "C.TXT", std::string(2000, 'c'));
    ASSERT_EQ(tool({"/usr/bin/mdel", "-i", image, "::B.TXT"}).status, 0);
    std::string d;
    for (int i = 0; i < 20011; ++i) d += static_cast<char>('0' + i % 71);
    put(image, "D.TXT", d);
    put(image, "E.TXT", "");
  }
  // Each file of the root folder as read along its chain, by name; a chain not read is "?".
  std::vector<std::pair<std::string, std::string>> read_all(const std::string& image) {
    std::vector<std::pair<std::string, std::string>> files;
    const int fd = ::open((folder / image).c_str(), O_RDONLY);
    std::string error;
    const auto volume = find_fat_volume(fd, std::nullopt, error);
    EXPECT_TRUE(volume) << error;
    const auto entries = volume ? read_root_folder(fd, *volume) : std::nullopt;
    for (const RootEntry& entry : entries.value_or(std::vector<RootEntry>{})) {
      const auto bytes = read_root_file(fd, *volume, entry);
      const std::string name(entry.name.begin(), entry.name.end());
      files.emplace_back(name, bytes ? std::string(bytes->begin(), bytes->end()) : "?");
    }
    ::close(fd);
    return files;
  }
  std::string inside(const std::string& image, const std::string& name) {
    return tool({"/usr/bin/mcopy", "-n", "-i", image, "::" + name, "-"}).out;
  }

  fs::path folder;
};

TEST_F(FatVolumeTest, FilesReadAlongTheirChainsAsTheToolReadsThem) {
  const struct {
    std::string image;
    std::vector<std::string> format;
    bool no_parameter_block = false;  // a disk of the earliest DOS versions
  } cases[] = {
      {"f360.img", {"-C", "-f", "360"}},    // FAT12, two sectors a cluster
      {"f1440.img", {"-C", "-f", "1440"}},  // FAT12, one sector a cluster
      {"fat16.img", {"-C", "-T", "8192", "-h", "16", "-s", "63", "-c", "1"}},
      {"f320.img", {"-C", "-f", "320"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    std::vector<std::string> argv{"/usr/bin/mformat", "-i", c.image};
    argv.insert(argv.end(), c.format.begin(), c.format.end());
    argv.emplace_back("::");
    ASSERT_EQ(tool(argv).status, 0);
    fragmented_files(c.image);
    if (c.no_parameter_block) {
      std::fstream image(folder / c.image, std::ios::in | std::ios::out | std::ios::binary);
      image.write(std::string(512, '\0').data(), 512);
    }
    const auto files = read_all(c.image);
    ASSERT_EQ(files.size(), 4U);
    for (const auto& [name, text] : files) {
      SCOPED_TRACE(name);
      EXPECT_EQ(text, inside(c.image, name.substr(0, 1) + ".TXT"));
    }
  }
}

// A chain that leaves the volume, ends before the file does or runs on past it is not read: the
// tool decides.
TEST_F(FatVolumeTest, AChainThatDoesNotHoldTheFileIsNotRead) {
  ASSERT_EQ(tool({"/usr/bin/mformat", "-C", "-f", "360", "-i", "f.img", "::"}).status, 0);
  put("f.img", "D.TXT", std::string(5000, 'd'));  // clusters 2 to 6 of 1 KiB
  std::string sound;
  {
    std::ifstream in(folder / "f.img", std::ios::binary);
    sound.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The FAT12 of a 360 KiB floppy starts in sector 1; an even cluster's entry is the low 12 bits
  // of the word at 1.5 times its number.
  const struct {
    const char* name;
    long at;
    std::string word;
  } cases[] = {
      {"ends early", 3, std::string("\xFF\x0F", 2)},         // cluster 2: the end mark
      {"leaves the volume", 3, std::string("\x00\x08", 2)},  // cluster 2: 0x800 of 354
      {"runs on", 9, std::string("\x07\x00", 2)},            // cluster 6: on to 7
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string damaged = sound;
    damaged.replace(512 + c.at, 2, c.word);
    std::ofstream(folder / "f.img", std::ios::binary) << damaged;
    const auto files = read_all("f.img");
    ASSERT_EQ(files.size(), 1U);
    EXPECT_EQ(files[0].second, "?");
  }
}

}  // namespace
}  // namespace qv
