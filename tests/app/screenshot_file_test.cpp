#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/terminal/ram_font.h"
#include "program_folder.h"
#include "support/fault_conditions.h"
#include "support/png_reader.h"
#include "support/process.h"
#include "support/text.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using ScreenshotFile = test::ProgramFolder;

const std::string tab_flag_toggle = "F0 F0 F3 RETURN RETURN RETURN RETURN RETURN RETURN ";
constexpr int screenshot_not_written = 5;

// The white pixels (the display planes) of a character cell, rows and columns from 1, as rows of
// eight bits: the font editor's glyphs as the picture shows them.
std::vector<std::uint8_t> white_in(const test::DecodedPng& png, int row, int column) {
  std::vector<std::uint8_t> rows(16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const auto i =
          static_cast<std::size_t>((((row - 1) * 16 + y) * png.width + (column - 1) * 8 + x) * 3);
      if (png.rgb[i] == 0xFF && png.rgb[i + 1] == 0xFF && png.rgb[i + 2] == 0xFF) {
        rows[static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(0x80 >> x);
      }
    }
  }
  return rows;
}

std::vector<std::uint8_t> glyph_rows(const Glyph& glyph) {
  std::vector<std::uint8_t> rows(16);
  std::copy(glyph.begin(), glyph.end(), rows.begin());
  return rows;
}

// The pixel editor of 'A' after its first pixel was flipped: the RAM Font's glyph below its box
// at column 25, the New Font's at column 55.
void expect_pixel_editor(const std::filesystem::path& picture) {
  const auto png = test::read_png(picture);
  ASSERT_TRUE(png) << picture;
  ASSERT_EQ(png->width, 640);
  Glyph edited = ram_font_glyph('A');
  edited[0] ^= 0x80;
  EXPECT_EQ(white_in(*png, 12, 25), glyph_rows(ram_font_glyph('A')));
  EXPECT_EQ(white_in(*png, 12, 55), glyph_rows(edited));
}

// Into the pixel editor of 'A', and its first pixel flipped.
const std::string into_pixel_editor = "CR F4 F1 A x";

// A screenshot named after a file the run works on is refused at the end, the file left as it
// was; the session is not cut short for it, and its save is kept.
TEST_F(ScreenshotFile, TheExecutableAndItsBackupAreNeverReplaced) {
  const struct {
    const char* screenshot;
    const char* link_to;  // LINK.PNG leads to this file
    bool old_backup;      // QV.BAK holds an older state before the run
    bool backup_run;      // the run itself makes the backup before its save
  } cases[] = {
      {"QV.EXE", "", false, false}, {"LINK.PNG", "QV.EXE", false, false},
      {"QV.BAK", "", true, false},  {"LINK.PNG", "QV.BAK", true, false},
      {"QV.BAK", "", false, true},   // the backup the run made
      {"qv.bak", "", false, false},  // no backup yet: the name is still the backup's
  };
  const std::string old_backup = "an older state";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.screenshot) + " " + c.link_to);
    fs::remove(folder / "QV.BAK");
    fs::remove(folder / "LINK.PNG");
    write("QV.EXE", original);
    if (*c.link_to != 0) fs::create_symlink(c.link_to, folder / "LINK.PNG");
    if (c.old_backup) write("QV.BAK", old_backup);
    write("save.txt", "CR " + tab_flag_toggle + "F12 RETURN");
    std::vector<std::string> args{"--terminal=h19", "--keys", "save.txt",
                                  std::string("--screenshot=") + c.screenshot};
    if (c.backup_run) args.emplace_back("--backup");

    const auto r = qvconfig(args);
    EXPECT_EQ(r.status, screenshot_not_written) << r.err;
    EXPECT_TRUE(test::contains(r.err, std::string("cannot write the screenshot ") + c.screenshot))
        << r.err;
    const std::string saved = read("QV.EXE");
    EXPECT_EQ(saved.substr(0, 2), "MZ") << "the executable became a picture";
    EXPECT_NE(saved, original) << "the session's save was lost";
    const auto reloaded = qvconfig({"--dump", "QV.EXE"});
    EXPECT_EQ(reloaded.status, 0) << reloaded.err;
    EXPECT_EQ(fs::is_symlink(folder / "LINK.PNG"), *c.link_to != 0);
    if (c.old_backup || c.backup_run) {
      EXPECT_EQ(read("QV.BAK"), c.old_backup ? old_backup : original);
    } else {
      EXPECT_FALSE(fs::exists(folder / "QV.BAK"));
      EXPECT_FALSE(fs::exists(folder / "qv.bak"));
    }
  }
}

// What the screenshot cannot be is known from the command line for some names: those are refused
// before anything runs, as a key script that cannot be used is. A pipe is never opened, so no
// writer is waited for.
TEST_F(ScreenshotFile, NamesThatCannotBeAPictureAreRefusedBeforeTheRun) {
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  fs::create_directory(folder / "folder");
  write("keys.txt", "CR " + tab_flag_toggle + "F12 RETURN");
  const std::string keys = read("keys.txt");
  const std::string qvconfig_binary = QVCONFIG_BINARY;
  const struct {
    std::vector<std::string> argv;
    const char* screenshot;
    const char* says;
  } cases[] = {
      {{qvconfig_binary, "--terminal=h19", "--keys", "keys.txt", "--screenshot=pipe"},
       "pipe",
       "not a regular file"},
      {{qvconfig_binary, "--terminal=h19", "--keys", "keys.txt", "--screenshot=folder"},
       "folder",
       "a folder, not a file"},
      {{qvconfig_binary, "--terminal=h19", "--keys", "keys.txt", "--screenshot=keys.txt"},
       "keys.txt",
       "the key script"},
      {{"/bin/sh", "-c",
        "exec " + qvconfig_binary +
            " --terminal=h19 --keys keys.txt --screenshot=out.txt >out.txt"},
       "out.txt",
       "the program's own output"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screenshot);
    const auto r = test::run_process(c.argv, "", folder, 10);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(test::contains(
        r.err, std::string("cannot write the screenshot ") + c.screenshot + ": " + c.says))
        << r.err;
    EXPECT_EQ(read("QV.EXE"), original) << "the run went on";
  }
  EXPECT_EQ(read("keys.txt"), keys);
  EXPECT_TRUE(read("out.txt").empty());
  EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
  EXPECT_TRUE(fs::is_directory(folder / "folder"));
}

// The picture replaces an older one whole or not at all: a write that fails (here a file-size
// limit, which root cannot write past either) leaves the older picture and no temporary file.
TEST_F(ScreenshotFile, AFailedWriteLeavesTheOlderPicture) {
  write("keys.txt", "CR RETURN");
  const std::string older = "an older picture";
  write("shot.png", older);
  {
    const test::FileSizeLimit limit(2048);  // the menu's picture takes about 4 KiB
    const auto r = qvconfig({"--terminal=h19", "--keys", "keys.txt", "--screenshot=shot.png"});
    EXPECT_EQ(r.status, screenshot_not_written) << r.err;
    EXPECT_TRUE(test::contains(r.err, "cannot write the screenshot shot.png")) << r.err;
  }
  EXPECT_EQ(read("shot.png"), older);
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_NE(entry.path().filename().string().rfind(".shot.png", 0), 0U) << entry.path();
  }
  // Without the limit the picture replaces the older one, keeping its permissions.
  fs::permissions(folder / "shot.png", fs::perms(0640));
  const auto r = qvconfig({"--terminal=h19", "--keys", "keys.txt", "--screenshot=shot.png"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(test::read_png(folder / "shot.png"));
  EXPECT_EQ(fs::status(folder / "shot.png").permissions(), fs::perms(0640));
}

// The screen the input ended on is the picture, not the main menu that the prompts unwind to.
TEST_F(ScreenshotFile, TheScreenTheInputEndedOn) {
  write("keys.txt", into_pixel_editor);
  const auto r = qvconfig({"--terminal=h19", "--keys", "keys.txt", "--screenshot=shot.png"});
  EXPECT_EQ(r.status, 0) << r.err;  // the glyph was not taken into the font yet
  expect_pixel_editor(folder / "shot.png");
}

// A SIGTERM while the program waits for a key ends it as before, after the picture of the screen
// that was up is written.
TEST_F(ScreenshotFile, ASignalWritesTheScreenThatWasUp) {
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    fs::remove(folder / "shot.png");
    int keys[2];
    ASSERT_EQ(::pipe(keys), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::dup2(keys[0], STDIN_FILENO);
      const int out = ::open((folder / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(out, STDOUT_FILENO);
      ::dup2(out, STDERR_FILENO);
      ::close(keys[1]);
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      ::execl(QVCONFIG_BINARY, QVCONFIG_BINARY, "--terminal=h19", "--screenshot=shot.png",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(keys[0]);
    // Each key once the screen before it is up, since a menu throws away keys typed ahead.
    const auto type = [&](const std::string& key) {
      const std::size_t before = read("out.txt").size();
      ASSERT_EQ(::write(keys[1], key.data(), key.size()), static_cast<ssize_t>(key.size()));
      for (int i = 0; i < 500 && read("out.txt").size() == before; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const char* key : {"\r", "\x9a", "\x97", "A", "x"}) type(key);  // CR F4 F1 A x
    ASSERT_TRUE(test::contains(read("out.txt"), "New Font")) << read("out.txt");
    ::kill(pid, signal);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 500 && ended == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ended = ::waitpid(pid, &status, WNOHANG);
    }
    if (ended == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "the signal did not end the program";
    }
    ::close(keys[1]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    expect_pixel_editor(folder / "shot.png");
    EXPECT_EQ(read("QV.EXE"), original);
  }
}

}  // namespace
}  // namespace qv
