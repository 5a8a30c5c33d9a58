#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "image_folder.h"
#include "support/process.h"
#include "support/text.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

const std::string quiet_on = "[flags]\nQuiet = On\n";

// Files inside disk images named on the command line as IMAGE::NAME.
class ImageNames : public test::ImageFolder {
 protected:
  // The Quiet flag of a file inside an image, read out by the tool and asked of the copy.
  std::string quiet_inside(const std::string& image, const std::string& name = "QV.EXE") {
    write("out.exe", inside(image, name));
    return qvconfig({"--get", "flags.Quiet", "out.exe"}).out;
  }
  std::vector<std::string> three_floppies() {
    make_floppy("a.img", 360);
    make_floppy("b.img", 720);
    make_floppy("c.img", 1440);
    return {"a.img", "b.img", "c.img"};
  }
};

// --dump, --diff and --get read the file inside the image as they read a host file, by a name
// in any case and from a partition; a host file whose own name holds "::" is still that file.
TEST_F(ImageNames, DumpDiffAndGetReadInsideImages) {
  make_floppy("a.img", 360);
  make_hard_disk("hd.img");
  const std::string host_dump = qvconfig({"--dump", "QV.EXE"}).out;
  ASSERT_FALSE(host_dump.empty());

  const auto one = qvconfig({"--dump", "a.img::qv.exe"});
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out, host_dump);
  const auto both = qvconfig({"--dump", "--section=flags", "a.img::QV.EXE", "hd.img@2::QV.EXE"});
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_TRUE(test::contains(both.out, "==> a.img::QV.EXE <==\n[flags]\n")) << both.out;
  EXPECT_TRUE(test::contains(both.out, "\n==> hd.img@2::QV.EXE <==\n[flags]\n")) << both.out;
  EXPECT_EQ(qvconfig({"--diff", "a.img::QV.EXE", "hd.img::QV.EXE"}).status, 0);

  write("on.exe", original);
  ASSERT_EQ(qvconfig({"--set", "flags.Quiet=On", "on.exe"}).status, 0);
  ASSERT_EQ(tool({"/usr/bin/mcopy", "-o", "-i", "a.img", "on.exe", "::QV.EXE"}).status, 0);
  const auto differ = qvconfig({"--diff", "hd.img@2::QV.EXE", "a.img::QV.EXE"});
  EXPECT_EQ(differ.status, 1);
  EXPECT_EQ(differ.out,
            "--- hd.img@2::QV.EXE\n+++ a.img::QV.EXE\n[flags]\n-Quiet = Off\n+Quiet = On\n");
  EXPECT_EQ(qvconfig({"--diff", "QV.EXE", "a.img::QV.EXE"}).status, 1);
  const auto got = qvconfig({"--get", "flags.Quiet", "a.img::QV.EXE"});
  EXPECT_EQ(got.status, 0) << got.err;
  EXPECT_EQ(got.out, "On\n");

  write("odd::QV.EXE", read("on.exe"));
  EXPECT_EQ(qvconfig({"--get", "flags.Quiet", "odd::QV.EXE"}).out, "On\n");
}

// What names no file inside a sound image is refused with the image and the name, and the
// commands tell it by their statuses for a file not loaded.
TEST_F(ImageNames, RefusalsNameTheImageAndTheName) {
  make_floppy("a.img", 360);
  write("zeros.img", std::string(368640, '\0'));
  const struct {
    std::string argument;
    std::string told;
  } cases[] = {
      {"a.img::NONE.EXE", "qvconfig: a.img::NONE.EXE: no file of that name in the image\n"},
      {"zeros.img::QV.EXE",
       "qvconfig: zeros.img::QV.EXE: not a FAT12 or FAT16 disk image: no FAT boot sector"},
      {"QV.EXE::QV.EXE", "qvconfig: QV.EXE::QV.EXE: not a FAT12 or FAT16 disk image: "},
      {"hd.img::QV.EXE",
       "qvconfig: hd.img::QV.EXE: \"hd.img\" is no regular file, so "
       "\"hd.img::QV.EXE\" names no file inside a disk image (IMAGE::NAME)\n"},
      {".::QV.EXE", "\".\" is no regular file"},
      {"a.img@5::QV.EXE", "a partition is numbered 1 to 4"},
      {"a.img::LONGERNAME.EXE", "\"LONGERNAME.EXE\" is no 8 + 3 file name"},
      {"a.img::", "\"\" is no 8 + 3 file name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    const auto got = qvconfig({"--get", "flags.Quiet", c.argument});
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.out, "");
    EXPECT_TRUE(test::contains(got.err, c.told)) << got.err;
    EXPECT_EQ(qvconfig({"--diff", "QV.EXE", c.argument}).status, 2);
    EXPECT_EQ(qvconfig({"--dump", c.argument}).status, 1);
  }
}

// One text applied to three images, with the backup inside each, as the interactive save keeps
// it: the old QV.EXE as QV.BAK, each file system sound, no temporary image left, the image's
// mode kept. Two names in one image are both written. A second apply keeps the backup there.
TEST_F(ImageNames, ApplyOverThreeImagesWithBackupsInside) {
  const auto images = three_floppies();
  ASSERT_EQ(tool({"/usr/bin/mcopy", "-i", "c.img", "QV.EXE", "::QVDEMO.EXE"}).status, 0);
  ASSERT_EQ(::chmod((folder / "b.img").c_str(), 0640), 0);
  write("on.txt", quiet_on);

  const auto dry = qvconfig({"--apply", "on.txt", "--dry-run", "a.img::QV.EXE"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out, "--- a.img::QV.EXE\n+++ a.img::QV.EXE\n[flags]\n-Quiet = Off\n+Quiet = On\n");
  EXPECT_EQ(quiet_inside("a.img"), "Off\n");

  const auto r = qvconfig({"--apply", "on.txt", "--backup", "-v", "a.img::QV.EXE", "b.img::qv.exe",
                           "c.img::QV.EXE", "c.img::QVDEMO.EXE", "a.img::QV.EXE"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "a.img::QV.EXE: written\nb.img::qv.exe: written\nc.img::QV.EXE: written\n"
            "c.img::QVDEMO.EXE: written\na.img::QV.EXE: written\n");
  for (const std::string& image : images) {
    SCOPED_TRACE(image);
    EXPECT_EQ(quiet_inside(image), "On\n");
    EXPECT_TRUE(inside(image, "QV.BAK") == original);
    EXPECT_TRUE(sound(image));
  }
  EXPECT_EQ(quiet_inside("c.img", "QVDEMO.EXE"), "On\n");
  EXPECT_TRUE(inside("c.img", "QVDEMO.BAK") == original);
  struct stat st {};
  ASSERT_EQ(::stat((folder / "b.img").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640U);
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }

  // The values are there: nothing changes, nothing is written.
  const std::string before = read("a.img");
  const auto again = qvconfig({"--apply", "on.txt", "--backup", "-v", "a.img::QV.EXE"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "a.img::QV.EXE: unchanged\n");
  EXPECT_TRUE(read("a.img") == before);
  // Changed again, the first backup stays as it was.
  const auto off = qvconfig({"--set", "flags.Quiet=Off", "--backup", "a.img::QV.EXE"});
  EXPECT_EQ(off.status, 0) << off.err;
  EXPECT_TRUE(test::contains(off.err, "a.img::QV.BAK")) << off.err;
  EXPECT_TRUE(inside("a.img", "QV.BAK") == original);
  EXPECT_EQ(quiet_inside("a.img"), "Off\n");
}

// Anything that stops one image stops them all before any is changed: every image is as it was,
// byte for byte.
TEST_F(ImageNames, ARefusalOnOneImageLeavesAllThreeUntouched) {
  write("on.txt", quiet_on);
  const struct {
    std::string name;
    std::vector<std::string> third;  // how the third image is made unusable, and named
    std::string told;
  } cases[] = {
      {"no such name", {"c.img::QVX.EXE"}, "c.img::QVX.EXE: no file of that name in the image"},
      {"not FAT", {"zeros.img::QV.EXE"}, "not a FAT12 or FAT16 disk image"},
      {"read-only", {"c.img::QV.EXE"}, "c.img: cannot write: "},
      {"open elsewhere", {"c.img::QV.EXE"}, "c.img: the image is open in tail (pid "},
      {"a host file", {"QV.EXE"}, "QV.EXE: a host file among files inside disk images"},
      {"shared backup", {"c.img::QV.EXE", "c.img::QV.COM"}, "would both be kept as QV.BAK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto images = three_floppies();
    write("zeros.img", std::string(368640, '\0'));
    ASSERT_EQ(tool({"/usr/bin/mcopy", "-o", "-i", "c.img", "QV.EXE", "::QV.COM"}).status, 0);
    if (c.name == "read-only") {
      ASSERT_EQ(::chmod((folder / "c.img").c_str(), 0444), 0);
    }
    int holder = -1;
    if (c.name == "open elsewhere") {
      holder = test::start_quietly({"/usr/bin/tail", "-f", "c.img"}, folder);
      ASSERT_GT(holder, 0);
      const fs::path held = "/proc/" + std::to_string(holder) + "/fd/3";
      std::error_code ec;
      for (int i = 0; i < 500 && !fs::equivalent(held, folder / "c.img", ec); ++i) ::usleep(2000);
    }
    std::vector<std::string> before;
    for (const std::string& image : images) before.push_back(read(image));
    const std::string host_before = read("QV.EXE");

    std::vector<std::string> args{"--apply", "on.txt", "--backup", "a.img::QV.EXE",
                                  "b.img::QV.EXE"};
    args.insert(args.end(), c.third.begin(), c.third.end());
    const auto r = qvconfig(args);
    if (holder > 0) {
      ::kill(holder, SIGKILL);
      test::wait_for_process(holder, 5000);
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(test::contains(r.err, c.told)) << r.err;
    EXPECT_TRUE(test::contains(r.err, "nothing was written\n")) << r.err;
    for (std::size_t i = 0; i < images.size(); ++i) {
      EXPECT_TRUE(read(images[i]) == before[i]) << images[i];
    }
    EXPECT_TRUE(read("QV.EXE") == host_before);
    ::chmod((folder / "c.img").c_str(), 0644);
  }
}

// An image that turns out full only at its save (the backup needs clusters it lacks) stops the
// rest: the images before it are written, it and those after it are as they were, and the list
// says which is which. Once room is made, the same apply finishes the rest.
TEST_F(ImageNames, AFullImageStopsTheRestAndTheListSaysWhich) {
  const auto images = three_floppies();
  write("filler", std::string(600000, 'x'));  // the 720 KiB floppy left with room for one QV.EXE
  ASSERT_EQ(tool({"/usr/bin/mcopy", "-i", "b.img", "filler", "::FILLER"}).status, 0);
  const std::string b_before = read("b.img");
  const std::string c_before = read("c.img");
  write("on.txt", quiet_on);
  const std::vector<std::string> args{"--apply",       "on.txt",        "--backup",
                                      "a.img::QV.EXE", "b.img::QV.EXE", "c.img::QV.EXE"};
  const auto r = qvconfig(args);
  EXPECT_EQ(r.status, 6);
  EXPECT_TRUE(test::contains(r.err, "qvconfig: b.img: cannot write QV.BAK: Disk full")) << r.err;
  EXPECT_TRUE(test::contains(r.err,
                             "qvconfig: some images were written and some not:\n"
                             "qvconfig: written: a.img\n"
                             "qvconfig: not written: b.img: see above\n"
                             "qvconfig: not written: c.img: not tried after the failure above\n"))
      << r.err;
  EXPECT_EQ(quiet_inside("a.img"), "On\n");
  EXPECT_TRUE(read("b.img") == b_before);
  EXPECT_TRUE(read("c.img") == c_before);

  ASSERT_EQ(tool({"/usr/bin/mdel", "-i", "b.img", "::FILLER"}).status, 0);
  const auto rerun = qvconfig(args);
  EXPECT_EQ(rerun.status, 0) << rerun.err;
  for (const std::string& image : images) EXPECT_EQ(quiet_inside(image), "On\n") << image;
}

}  // namespace
}  // namespace qv
