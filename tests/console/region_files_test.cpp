/*
 * The tests here save and restore parts of the configuration image through RegionFiles, with keys
 * from a scripted device and files in a temporary folder. A test queues its keys first, because
 * the save or restore call reads them while it runs, and then checks the prompt, the files, the
 * image and the modified flag. Files are reached through a layer that can refuse writes or cut
 * reads short. The name passed in serves as the default and is updated by a successful save, so
 * calls within one test can depend on each other.
 */
#include "console/region_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "image/area_table.h"
#include "platform/os/host_file_system.h"
#include "support/faulty_file_system.h"
#include "support/image_fixture.h"
#include "support/scripted_device.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using edat::Area;

class RegionFilesTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the X's inside the pattern's own buffer, so it needs the mutable string.
  // Folder b lies inside the folder for drive A, so removing that one folder clears both drives.
  RegionFilesTest() {
    std::string pattern = (fs::temp_directory_path() / "qvregion-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    fs::create_directory(folder / "b");
    host.map_drive('A', folder);
    host.map_drive('B', folder / "b");
    console.install_break_handler();
  }
  ~RegionFilesTest() override { fs::remove_all(folder); }

  // A file that is missing reads as an empty vector, so a comparison with expected bytes fails
  // instead of throwing.
  std::vector<std::uint8_t> read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Opening truncates an existing file, so a test may write a shorter file over a longer one. The
  // stream closes on return, which puts the bytes on disk before the code under test opens the
  // file.
  void write(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }
  TargetAddr flags() const { return edat_addr(config.image, 0x3D); }

  // Members are built in this order, and later ones are built from earlier ones: files from host,
  // console from device and pauser, regions from four of them. The executable pointer stays null
  // throughout these tests.
  fs::path folder;
  HostFileSystem host;
  test::FaultyFileSystem files{host};
  test::ScriptedDevice device;
  NoPause pauser;
  Console console{device, device.display(), pauser};
  Configuration config = test::load_image();
  std::unique_ptr<OpenFile> executable;
  RegionFiles regions{console, files, config, executable};
  FcbName flags_name = FcbName::from("QVFLAGS SAV");
};

// A lone RETURN accepts the name between the angle brackets. Saving only reads the image, so the
// modified flag must stay false.
TEST_F(RegionFilesTest, PromptShowsTheDefaultAndReturnKeepsIt) {
  device.key(0x0D);
  ASSERT_TRUE(regions.save_region(flags_name, flags(), 60));
  EXPECT_EQ(device.output_text(), "<A:QVFLAGS.SAV> ");
  const auto saved = read(folder / "QVFLAGS.SAV");
  const auto region = config.image.edat_span(0x3D, 60);
  EXPECT_EQ(saved, std::vector<std::uint8_t>(region.begin(), region.end()));
  EXPECT_FALSE(config.config_modified);
}

// Ctrl-C ends the entry as soon as the prompt is out. The call still returns true, since giving up
// is not counted as a failure.
TEST_F(RegionFilesTest, BlankExtensionStillShowsThePoint) {
  FcbName name = FcbName::from("NOEXT");
  device.ctrl_c();
  ASSERT_TRUE(regions.save_region(name, flags(), 60));
  EXPECT_EQ(device.output_text(), "<A:NOEXT.> ");
}

// The default is QVFLAGS.SAV: NEW keeps its extension, .TXT keeps its name, and other.x replaces
// both and is folded to capitals. Each case starts from a fresh copy, because a successful save
// changes the name it was given.
TEST_F(RegionFilesTest, TypedPartsReplaceOnlyWhatTheyGive) {
  struct Case {
    const char* typed;
    const char* file;
  };
  const Case cases[] = {{"NEW", "NEW.SAV"}, {".TXT", "QVFLAGS.TXT"}, {"other.x", "OTHER.X"}};
  for (const Case& c : cases) {
    FcbName name = flags_name;
    device.keys(c.typed).key(0x0D);
    ASSERT_TRUE(regions.save_region(name, flags(), 60)) << c.typed;
    EXPECT_TRUE(fs::exists(folder / c.file)) << c.typed;
    EXPECT_EQ(name.host_name(), c.file) << "the name used becomes the default";
  }
}

// Typing only b: keeps the default file name and changes the drive. The second name is a separate
// object that never saw drive B, so the drive must be remembered outside the name, and by saving
// and restoring alike.
TEST_F(RegionFilesTest, ADriveTypedOnceIsTheDefaultOfEveryLaterPrompt) {
  device.keys("b:").key(0x0D);
  ASSERT_TRUE(regions.save_region(flags_name, flags(), 60));
  EXPECT_TRUE(fs::exists(folder / "b" / "QVFLAGS.SAV"));
  device.clear_output();
  FcbName other = FcbName::from("QVCOM   SAV");
  device.ctrl_c();
  regions.save_region(other, flags(), 60);
  EXPECT_EQ(device.output_text(), "<B:QVCOM.SAV> ");
  device.clear_output();
  device.ctrl_c();
  regions.restore_region(other, flags(), 60, 60);
  EXPECT_EQ(device.output_text(), "<B:QVCOM.SAV> ");
}

// No RETURN is queued: the twentieth character ends the entry by itself.
TEST_F(RegionFilesTest, TwentyCharactersEndTheName) {
  device.keys("ABCDEFGHIJKLMNOPQRST");
  ASSERT_TRUE(regions.save_region(flags_name, flags(), 60));
  // Eight name characters are kept; the rest of the line is passed over up to the ";".
  EXPECT_TRUE(fs::exists(folder / "ABCDEFGH.SAV"));
}

// The refused write must leave the old three bytes in place. The first entry types the default
// name again, so it is the wildcard entry that shows a failed save does not replace the default.
TEST_F(RegionFilesTest, FailedSaveKeepsTheOldFileAndTheDefault) {
  write(folder / "QVFLAGS.SAV", {1, 2, 3});
  files.fail_writes(true);
  FcbName name = flags_name;
  device.keys("QVFLAGS").key(0x0D);
  EXPECT_FALSE(regions.save_region(name, flags(), 60));
  EXPECT_EQ(read(folder / "QVFLAGS.SAV"), (std::vector<std::uint8_t>{1, 2, 3}));
  // A wildcard name can name no file.
  files.fail_writes(false);
  device.keys("*").key(0x0D);
  EXPECT_FALSE(regions.save_region(name, flags(), 60));
  EXPECT_EQ(name, flags_name);
}

// The third argument of restore_region is the length the file must have, and the fourth is the
// current length. With 60 required, one byte less and one byte more are both refused before the
// image is touched.
TEST_F(RegionFilesTest, RestoreOfAFixedRegionNeedsItsLength) {
  const ConfigImage before = config.image;
  for (const std::size_t length : {59U, 61U}) {
    write(folder / "QVFLAGS.SAV", std::vector<std::uint8_t>(length, 7));
    device.key(0x0D);
    const RestoreResult r = regions.restore_region(flags_name, flags(), 60, 60);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, RestoreCode::wrong_length);
  }
  device.keys("MISSING").key(0x0D);
  EXPECT_EQ(regions.restore_region(flags_name, flags(), 60, 60).code, RestoreCode::not_opened);
  EXPECT_EQ(config.image.tail_image, before.tail_image);
  EXPECT_FALSE(config.config_modified);
}

// A required length of 0 accepts a file of another size. The area grows from 30 to 45 bytes, so
// the area after it must start 15 bytes later. The bytes count up from 0 to 44, so a shifted or
// repeated copy would show.
TEST_F(RegionFilesTest, RestoreResizesAVariableArea) {
  const TargetAddr area7 = area_start(config.image, Area::user_print_sequences);
  const TargetAddr area8 = area_start(config.image, Area::unused_8);
  std::vector<std::uint8_t> file(45);
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i);
  write(folder / "QVUPRINT.SAV", file);
  FcbName name = FcbName::from("QVUPRINTSAV");
  device.key(0x0D);
  const RestoreResult r = regions.restore_region(name, area7, 0, 30);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.length, 45);
  EXPECT_EQ(area_length(config.image, Area::user_print_sequences), 45);
  EXPECT_EQ(value_of(area_start(config.image, Area::unused_8)), value_of(area8) + 15);
  const auto bytes = config.image.target_span(area7, 45);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), file);
  EXPECT_TRUE(config.config_modified);
}

// A cancelled restore reports success with the current length passed in, here 30, so a caller can
// take the result's length either way.
TEST_F(RegionFilesTest, CtrlCAtTheNameChangesNothing) {
  device.ctrl_c();
  const RestoreResult r = regions.restore_region(flags_name, flags(), 0, 30);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.length, 30);
  EXPECT_FALSE(config.config_modified);
  EXPECT_EQ(files.writes_attempted(), 0);
}

// The code depends on how the file compares with the area's 30 bytes. The 45-byte file gives
// read_failed and the 10-byte file gives read_shortened, though both stop after 5 bytes. In both
// cases the area ends up 30 bytes long.
TEST_F(RegionFilesTest, ShortReadsGiveCodesOneAndTwoAndChangeNothing) {
  const TargetAddr area7 = area_start(config.image, Area::user_print_sequences);
  const ConfigImage before = config.image;
  FcbName name = FcbName::from("QVUPRINTSAV");
  files.read_short("QVUPRINT.SAV", 5);

  write(folder / "QVUPRINT.SAV", std::vector<std::uint8_t>(45, 9));
  device.key(0x0D);
  EXPECT_EQ(regions.restore_region(name, area7, 0, 30).code, RestoreCode::read_failed);
  EXPECT_EQ(area_length(config.image, Area::user_print_sequences), 30);

  write(folder / "QVUPRINT.SAV", std::vector<std::uint8_t>(10, 9));
  device.key(0x0D);
  EXPECT_EQ(regions.restore_region(name, area7, 0, 30).code, RestoreCode::read_shortened);
  EXPECT_EQ(area_length(config.image, Area::user_print_sequences), 30);
  EXPECT_TRUE(area_table_is_sound(config.image, tail_capacity));
  // Only the bytes up to the end of the region are compared; what lies behind it is not covered by
  // this check.
  const std::size_t end = config.image.edat_field(edat::region) + region_length(config.image);
  EXPECT_TRUE(std::equal(before.tail_image.begin(),
                         before.tail_image.begin() + static_cast<long>(end),
                         config.image.tail_image.begin()));
  // The flag ends up set although the bytes compared are the same as before, so it does not prove
  // that the contents differ.
  EXPECT_TRUE(config.config_modified);
}

// The area holds 52 bytes at first, so inserting 7000 gives the 7052 passed as the current length.
// The 100-byte file is far shorter, which leads to read_shortened, and here the whole tail must
// match, not just the region.
TEST_F(RegionFilesTest, ABrokenReadOfAShorterFileNearTheRoomsEndChangesNothing) {
  // The region has grown until the write length almost reaches the tail's room.
  ASSERT_TRUE(insert_bytes(config, 7000, area_start(config.image, Area::autoexec)));
  config.config_modified = false;
  const ConfigImage before = config.image;
  const TargetAddr area14 = area_start(config.image, Area::autoexec);
  write(folder / "SHORT.MAC", std::vector<std::uint8_t>(100, 'm'));
  files.read_short("SHORT.MAC", 10);
  FcbName name = FcbName::from("SHORT   MAC");
  device.key(0x0D);
  EXPECT_EQ(regions.restore_region(name, area14, 0, 7052).code, RestoreCode::read_shortened);
  EXPECT_EQ(config.image.tail_image, before.tail_image);
  EXPECT_TRUE(area_table_is_sound(config.image, tail_capacity));
}

// A "$" ends the console's message texts, so a name written in the same way would stop after the
// A. The first save makes A$B the default, which the second prompt then has to show.
TEST_F(RegionFilesTest, ADollarInANameIsShownWhole) {
  device.keys("A$B").key(0x0D);
  ASSERT_TRUE(regions.save_region(flags_name, flags(), 60));
  EXPECT_TRUE(fs::exists(folder / "A$B.SAV"));
  device.clear_output();
  device.ctrl_c();
  regions.save_region(flags_name, flags(), 60);
  EXPECT_EQ(device.output_text(), "<A:A$B.SAV> ");
}

// The counter covers attempts, so it would also reveal a write that was started and then failed.
TEST_F(RegionFilesTest, CtrlCAtASavePromptWritesNothing) {
  device.ctrl_c();
  EXPECT_TRUE(regions.save_region(flags_name, flags(), 60));
  EXPECT_EQ(files.writes_attempted(), 0);
  EXPECT_EQ(flags_name, FcbName::from("QVFLAGS SAV"));
}

// The size is refused before anything moves: unlike the short reads above, this failure leaves the
// modified flag false as well.
TEST_F(RegionFilesTest, AFileTooLargeForTheExecutableIsRefused) {
  const ConfigImage before = config.image;
  const TargetAddr area14 = area_start(config.image, Area::autoexec);
  write(folder / "BIG.MAC", std::vector<std::uint8_t>(20000, 'x'));
  FcbName name = FcbName::from("BIG     MAC");
  device.key(0x0D);
  const RestoreResult r = regions.restore_region(name, area14, 0, 52);
  EXPECT_EQ(r.code, RestoreCode::no_room);
  EXPECT_EQ(config.image.tail_image, before.tail_image);
  EXPECT_FALSE(config.config_modified);
}

}  // namespace
}  // namespace qv
