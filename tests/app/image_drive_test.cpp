#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "image_folder.h"
#include "support/fault_conditions.h"
#include "support/process.h"
#include "support/text.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

const std::string tab_flag_toggle = "F0 F0 F3 RETURN RETURN RETURN RETURN RETURN RETURN ";
const std::string tab_on = "Tab Character Display = On\n";
const std::string tab_off = "Tab Character Display = Off\n";
using test::partition_offset;

// Drives that are FAT disk images.
class ImageDrive : public test::ImageFolder {
 protected:
  // The flags section of an executable's dump.
  std::string dumped(const std::string& executable) {
    write("out.exe", executable);
    return qvconfig({"--dump", "--section=flags", "out.exe"}).out;
  }
  test::ProcessResult run_keys(const std::string& keys, std::vector<std::string> options) {
    write("keys.txt", keys);
    options.insert(options.begin(), {"--terminal=h19", "--keys", "keys.txt"});
    return qvconfig(options);
  }
  // The temporary images a save makes beside the image, left behind.
  int hidden_files() {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
      count += entry.path().filename().string().front() == '.' ? 1 : 0;
    }
    return count;
  }
  mode_t mode(const std::string& name) {
    struct stat st {};
    ::stat((folder / name).c_str(), &st);
    return st.st_mode & 07777;
  }
};

// Every standard floppy size: a change saved into the image is there at the next load, the
// image keeps its mode, no temporary image is left, the backup went inside, and the file
// system is sound.
TEST_F(ImageDrive, SavesIntoEveryFloppySizeAndLoadsAgain) {
  for (const int kib : {360, 720, 1200, 1440}) {
    SCOPED_TRACE(kib);
    const std::string image = "f" + std::to_string(kib) + ".img";
    make_floppy(image, kib);
    ASSERT_EQ(::chmod((folder / image).c_str(), 0640), 0);

    const auto saved =
        run_keys("b " + tab_flag_toggle + "F12 RETURN", {"--backup", "--drive", "B=" + image});
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.err, "");
    EXPECT_TRUE(test::contains(dumped(inside(image, "QV.EXE")), tab_on));
    EXPECT_TRUE(inside(image, "QV.BAK") == original);
    EXPECT_EQ(hidden_files(), 0);
    EXPECT_EQ(mode(image), 0640U);
    EXPECT_TRUE(sound(image));

    // Loaded again from the image, and saved back as it was.
    const auto again = run_keys("B " + tab_flag_toggle + "F12 RETURN", {"--drive", "b=" + image});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(test::contains(dumped(inside(image, "QV.EXE")), tab_off));
    EXPECT_TRUE(sound(image));
  }
}

// Changes in several editors saved into an image in one run are all there when the program
// loads from the image again, and when the command line reads the file inside it.
TEST_F(ImageDrive, ChangesInSeveralEditorsAreThereAtTheNextLoad) {
  make_floppy("several.img", 720);
  // The Tab Character flag; F1 colours, F3 the error message's: Red on White; F2 display, F0
  // the main screen, F2 its error line: 5.
  const std::string changes =
      tab_flag_toggle + "F1 F3 2 7 RETURN " + "F2 F0 F2 5 CR RETURN RETURN ";
  const auto saved = run_keys("b " + changes + "F12 RETURN", {"--drive", "B=several.img"});
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_TRUE(sound("several.img"));

  const auto dump = qvconfig({"--dump", "several.img::QV.EXE"});
  ASSERT_EQ(dump.status, 0) << dump.err;
  for (const char* line : {"Tab Character Display = On\n", "Error Message Color = Red on White\n",
                           "Main Screen Error Line Position = 5\n"}) {
    EXPECT_TRUE(test::contains(dump.out, line)) << line;
  }
  // Loaded from the image again, through the flag pages and saved with nothing more changed:
  // every change is kept.
  const auto again = run_keys("b F0 F0 RETURN RETURN RETURN RETURN RETURN RETURN F12 RETURN",
                              {"--drive", "B=several.img"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(qvconfig({"--dump", "several.img::QV.EXE"}).out, dump.out);
}

// A save file saved into one image is restored from there into the QV.EXE of another, and the
// second save of the run (QV.EXE after the .SAV, both in one image) is not taken for another
// program's change.
TEST_F(ImageDrive, SaveFileSavedInOneImageRestoresIntoAnother) {
  make_floppy("one.img", 720);
  make_floppy("two.img", 1440);
  const auto saved = run_keys("B " + tab_flag_toggle + "F0 F1 \"B:FLAGS.SAV\" CR RETURN F12 RETURN",
                              {"--drive", "B=one.img"});
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_FALSE(test::contains(saved.out, "Error Saving Flags"));
  EXPECT_FALSE(test::contains(saved.out, "Error Writing"));
  EXPECT_EQ(inside("one.img", "FLAGS.SAV").size(), 60U);
  EXPECT_TRUE(test::contains(dumped(inside("one.img", "QV.EXE")), tab_on));

  const auto restored = run_keys("C F0 F2 \"b:flags.sav\" CR RETURN F12 RETURN",
                                 {"--drive", "B=one.img", "--drive", "C=two.img"});
  EXPECT_EQ(restored.status, 0) << restored.err;
  EXPECT_FALSE(test::contains(restored.out, "Error Restoring Flags"));
  EXPECT_TRUE(test::contains(dumped(inside("two.img", "QV.EXE")), tab_on));
  EXPECT_TRUE(sound("one.img"));
  EXPECT_TRUE(sound("two.img"));
}

// An ALTCHAR file is imported from inside an image, by a name typed in any case.
TEST_F(ImageDrive, AltcharImportFromInsideAnImage) {
  make_floppy("fonts.img", 720);
  write("ALTCHAR.CHR", "ABABAB\xFF\xFF");  // a keyboard map of three, and no fonts
  ASSERT_EQ(tool({"/usr/bin/mcopy", "-i", "fonts.img", "ALTCHAR.CHR", "::ALTCHAR.CHR"}).status, 0);
  fs::remove(folder / "ALTCHAR.CHR");
  const auto r = run_keys("B F4 F2 \"b:altchar.chr\" CR RETURN RETURN", {"--drive", "B=fonts.img"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(test::contains(r.out, std::string("3\0\0\0\0 Keyboard Map Characters Skipped", 37)))
      << r.out;
}

// The user's own configuration of the tool does not reach it: neither a file MTOOLSRC names nor
// ~/.mtoolsrc, which here would stop every call of the tool with a syntax error.
TEST_F(ImageDrive, TheUsersToolConfigurationIsNotRead) {
  make_floppy("floppy.img", 720);
  write("bad.conf", "drive : file=\"/dev/null\"\nthis is = not ( a configuration\n");
  write(".mtoolsrc", "drive : file=\"/dev/null\"\nthis is = not ( a configuration\n");
  write("keys.txt", "B " + tab_flag_toggle + "F12 RETURN");
  const auto r = test::run_process(
      {"/usr/bin/env", "MTOOLSRC=bad.conf", "HOME=" + folder.string(), QVCONFIG_BINARY,
       "--terminal=h19", "--keys", "keys.txt", "--drive", "B=floppy.img"},
      "", folder);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(test::contains(dumped(inside("floppy.img", "QV.EXE")), tab_on));
}

// A floppy of the earliest DOS versions has no parameter block in its boot sector: it is known
// by the media byte at the start of its FAT, and taken.
TEST_F(ImageDrive, EarliestFloppyWithoutParameterBlock) {
  make_floppy("old.img", 160);
  {
    std::fstream old(folder / "old.img", std::ios::in | std::ios::out | std::ios::binary);
    old.write(std::string(512, '\0').data(), 512);
  }
  const auto saved = run_keys("B " + tab_flag_toggle + "F12 RETURN", {"--drive", "B=old.img"});
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_TRUE(test::contains(dumped(inside("old.img", "QV.EXE")), tab_on));
}

// The first DOS partition of a hard-disk image, or the one asked for by number.
TEST_F(ImageDrive, PartitionOfAHardDiskImage) {
  make_hard_disk("hd.img");
  const std::string at = "hd.img@@" + std::to_string(partition_offset);
  for (const std::string drive : {"C=hd.img", "C=hd.img@2"}) {
    SCOPED_TRACE(drive);
    const auto saved = run_keys("C " + tab_flag_toggle + "F12 RETURN", {"--drive", drive});
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.err, "");
  }
  // Toggled twice.
  EXPECT_TRUE(test::contains(dumped(inside(at, "QV.EXE")), tab_off));
  EXPECT_NE(inside(at, "QV.EXE"), original);  // saved: the configured mark is set
}

// What is no FAT image is told when the drive is first used, and nothing is written; nor is
// what the command line would put in an image's place.
TEST_F(ImageDrive, NotAFatImageIsToldAndLeftAsItWas) {
  // A 1.44 MiB floppy: no disk of the earliest DOS versions has its media byte.
  make_floppy("damaged.img", 1440);
  {
    std::fstream damaged(folder / "damaged.img", std::ios::in | std::ios::out | std::ios::binary);
    damaged.seekp(11);
    damaged.write("\0\0", 2);  // no bytes per sector
  }
  make_floppy("floppy.img", 360);
  make_hard_disk("hd.img");
  write("zeros.img", std::string(368640, '\0'));
  write("text.img", "not an image at all\n");
  const struct {
    std::string drive;
    std::string image;
    std::string why;
  } cases[] = {
      {"zeros.img", "zeros.img", "no FAT boot sector"},
      {"text.img", "text.img", "shorter than one sector"},
      {"damaged.img", "damaged.img", "no FAT boot sector"},
      {"floppy.img@2", "floppy.img", "not a partitioned disk"},
      {"hd.img@1", "hd.img", "no FAT boot sector"},
      {"hd.img@3", "hd.img", "no partition 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drive);
    const std::string before = read(c.image);
    const auto r = run_keys("B", {"--drive", "B=" + c.drive});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(test::contains(r.out, "B:QV.EXE Not Found"));
    EXPECT_TRUE(test::contains(
        r.err, "qvconfig: drive B (" + c.drive + "): not a FAT12 or FAT16 disk image: "))
        << r.err;
    EXPECT_TRUE(test::contains(r.err, c.why)) << r.err;
    EXPECT_TRUE(read(c.image) == before);
  }
  // A picture written over an image would take the place of every file in it.
  const auto shot =
      run_keys("B F12 RETURN", {"--drive", "B=floppy.img", "--screenshot=floppy.img"});
  EXPECT_EQ(shot.status, 2);
  EXPECT_TRUE(
      test::contains(shot.err, "cannot write the screenshot floppy.img: the disk image of drive B"))
      << shot.err;
  const auto numbered = qvconfig({"--drive", "B=hd.img@5"});
  EXPECT_EQ(numbered.status, 2);
  EXPECT_TRUE(test::contains(numbered.err, "a partition is numbered 1 to 4")) << numbered.err;
}

// A save that needs clusters the image does not have (here the backup's) is refused with the
// editor's own message and the tool's reason; the image is as it was, the change is kept, and
// once room is made the same save succeeds.
TEST_F(ImageDrive, FullImageRefusedUntilRoomIsMade) {
  make_floppy("full.img", 360);
  write("filler", std::string(230000, 'x'));
  ASSERT_EQ(tool({"/usr/bin/mcopy", "-i", "full.img", "filler", "::FILLER"}).status, 0);
  const std::string before = read("full.img");
  const std::string keys = "B " + tab_flag_toggle + "F12 RETURN";

  const auto full = run_keys(keys, {"--backup", "--drive", "B=full.img"});
  EXPECT_EQ(full.status, 3);  // config_modified kept: the change was thrown away at the end
  EXPECT_TRUE(test::contains(full.out, " Error Writing QV.EXE ")) << full.out;
  EXPECT_TRUE(test::contains(
      full.err,
      "qvconfig: drive B (full.img): cannot write QV.BAK: Disk full; the image is as it was"))
      << full.err;
  EXPECT_TRUE(read("full.img") == before);
  EXPECT_EQ(hidden_files(), 0);

  ASSERT_EQ(tool({"/usr/bin/mdel", "-i", "full.img", "::FILLER"}).status, 0);
  const auto roomy = run_keys(keys, {"--backup", "--drive", "B=full.img"});
  EXPECT_EQ(roomy.status, 0) << roomy.err;
  EXPECT_TRUE(inside("full.img", "QV.BAK") == original);
  EXPECT_TRUE(test::contains(dumped(inside("full.img", "QV.EXE")), tab_on));
  EXPECT_TRUE(sound("full.img"));
}

// A read-only image and an image in a read-only folder: the save is refused as on a folder
// drive, with the host's reason, and nothing changes.
TEST_F(ImageDrive, ReadOnlyImageOrFolderRefused) {
  make_floppy("ro.img", 720);
  ASSERT_EQ(::chmod((folder / "ro.img").c_str(), 0444), 0);
  const std::string keys = "B " + tab_flag_toggle + "F12 RETURN";
  const std::string before = read("ro.img");
  const auto file = run_keys(keys, {"--drive", "B=ro.img"});
  EXPECT_EQ(file.status, 3);
  EXPECT_TRUE(test::contains(file.out, " Error Writing QV.EXE "));
  EXPECT_TRUE(test::contains(file.err, "cannot write QV.EXE: Permission denied")) << file.err;
  EXPECT_TRUE(read("ro.img") == before);

  fs::create_directory(folder / "ro");
  test::SmallDisk disk(folder / "ro", 2 << 20);
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  make_floppy("ro/in.img", 720);
  ASSERT_TRUE(disk.set_read_only(true));
  const std::string inside_before = read("ro/in.img");
  const auto mounted = run_keys(keys, {"--drive", "B=ro/in.img"});
  EXPECT_EQ(mounted.status, 3);
  EXPECT_TRUE(test::contains(mounted.out, " Error Writing QV.EXE "));
  EXPECT_TRUE(test::contains(mounted.err, "cannot write QV.EXE: Read-only file system"))
      << mounted.err;
  EXPECT_TRUE(read("ro/in.img") == inside_before);
  ASSERT_TRUE(disk.set_read_only(false));
}

// An image another program has open (an emulator would go on writing to the old image after a
// rename) is refused at the save, naming that program; once it is closed the save goes in.
TEST_F(ImageDrive, ImageOpenInAnotherProgramRefusedWithItsName) {
  make_floppy("open.img", 1440);
  const int holder = test::start_quietly({"/usr/bin/tail", "-f", "open.img"}, folder);
  ASSERT_GT(holder, 0);
  // Until tail has the image open.
  const fs::path held = "/proc/" + std::to_string(holder) + "/fd/3";
  std::error_code ec;
  for (int i = 0; i < 500 && !fs::equivalent(held, folder / "open.img", ec); ++i) ::usleep(2000);
  const std::string before = read("open.img");
  const std::string keys = "B " + tab_flag_toggle + "F12 RETURN";
  const auto open = run_keys(keys, {"--drive", "B=open.img"});
  ::kill(holder, SIGKILL);
  test::wait_for_process(holder, 5000);
  EXPECT_EQ(open.status, 3);
  EXPECT_TRUE(test::contains(open.out, " Error Writing QV.EXE "));
  EXPECT_TRUE(
      test::contains(open.err, "qvconfig: drive B (open.img): the image is open in tail (pid " +
                                   std::to_string(holder) + ")"))
      << open.err;
  EXPECT_TRUE(read("open.img") == before);

  const auto closed = run_keys(keys, {"--drive", "B=open.img"});
  EXPECT_EQ(closed.status, 0) << closed.err;
  EXPECT_TRUE(test::contains(dumped(inside("open.img", "QV.EXE")), tab_on));
}

// The tool hidden (an empty file mounted over it in a mount namespace of its own): a run with an
// image drive stops before anything is read, naming the package; a run without one needs it not.
TEST_F(ImageDrive, WithoutTheToolARunWithAnImageStopsNamingThePackage) {
  make_floppy("floppy.img", 360);
  if (test::run_process({"/usr/bin/unshare", "--mount", "true"}, "", folder).status != 0) {
    GTEST_SKIP() << "no mount namespace can be made here";
  }
  const fs::path tool_file = fs::canonical("/usr/bin/mcopy");
  const auto hidden = [&](std::vector<std::string> args) {
    std::vector<std::string> argv{"/usr/bin/unshare",
                                  "--mount",
                                  "/bin/sh",
                                  "-c",
                                  "mount --bind /dev/null \"$0\" && exec " QVCONFIG_BINARY
                                  " \"$@\"",
                                  tool_file.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return test::run_process(argv, "", folder);
  };
  write("keys.txt", "B " + tab_flag_toggle + "F12 RETURN");
  const std::string before = read("floppy.img");
  const auto missing = hidden({"--terminal=h19", "--keys", "keys.txt", "--drive", "B=floppy.img"});
  EXPECT_EQ(missing.status, 4);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err,
            "qvconfig: drive B is the disk image floppy.img, which needs mcopy; install the "
            "package \"mtools\"\n");
  EXPECT_TRUE(read("floppy.img") == before);
  // The command-line tools alike, for a file inside an image.
  const auto dump = hidden({"--dump", "floppy.img::QV.EXE"});
  EXPECT_EQ(dump.status, 4);
  EXPECT_EQ(dump.out, "");
  EXPECT_EQ(dump.err,
            "qvconfig: files inside disk images need mcopy; install the package \"mtools\"\n");

  write("keys.txt", "CR F12 RETURN");
  EXPECT_EQ(hidden({"--terminal=h19", "--keys", "keys.txt"}).status, 0);
}

// Until no process of the group is left, so that nothing writes to the image any more. The test
// is the subreaper of what the program started, so each of those is reaped here.
void wait_until_group_gone(int group) {
  for (int i = 0; i < 2000; ++i) {
    int status = 0;
    const pid_t done = ::waitpid(-group, &status, WNOHANG);
    if (done < 0 && errno == ECHILD) return;
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// kill -9 at random moments of 100 saves into an image: the image is the old one byte for byte,
// or a sound file system whose QV.EXE is the saved one (the new image's folder entry carries the
// moment of the save, so no two new images are alike byte for byte). A large QV.EXE, so that the
// kills fall inside the tool's writing as often as around it.
TEST_F(ImageDrive, AKilledSaveLeavesTheOldImageOrASoundNewOne) {
  ASSERT_EQ(tool({MAKE_DEMO_EXE, "--force", "--size", "1000000", "QV.EXE"}).status, 0);
  const std::string old_qv = read("QV.EXE");
  make_floppy("kill.img", 1440);
  const std::string old_image = read("kill.img");
  write("keys.txt", "B " + tab_flag_toggle + "F12 RETURN");
  const std::vector<std::string> run = {QVCONFIG_BINARY, "--terminal=h19", "--keys",
                                        "keys.txt",      "--drive",        "B=kill.img"};
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(test::run_process(run, "", folder).status, 0);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();
  const std::string new_qv = inside("kill.img", "QV.EXE");
  ASSERT_TRUE(test::contains(dumped(new_qv), tab_on));

  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  std::mt19937 random(23);
  std::uniform_int_distribution<long> moment(0, span + span / 4);
  int old_seen = 0;
  int new_seen = 0;
  for (int i = 0; i < 100; ++i) {
    write("kill.img", old_image);
    // The program and the tool it runs are killed together, as a crash would stop both: a tool
    // left to finish would hide a save that writes into the image itself.
    const int pid = test::start_quietly(run, folder, true);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(-pid, SIGKILL);
    test::wait_for_process(pid, 5000);
    wait_until_group_gone(pid);
    if (read("kill.img") == old_image) {
      ++old_seen;
      continue;
    }
    ASSERT_TRUE(sound("kill.img")) << "run " << i;
    ASSERT_TRUE(inside("kill.img", "QV.EXE") == new_qv)
        << "run " << i << ": the image is neither the old one nor a whole new one";
    ++new_seen;
  }
  std::cout << "old " << old_seen << ", new " << new_seen << "\n";
  // What a killed save left beside the image is no hindrance to the next.
  write("kill.img", old_image);
  EXPECT_EQ(test::run_process(run, "", folder).status, 0);
  EXPECT_TRUE(inside("kill.img", "QV.EXE") == new_qv);
  EXPECT_TRUE(old_qv != new_qv);
}

}  // namespace
}  // namespace qv
