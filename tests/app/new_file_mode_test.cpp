#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_folder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using NewFileModes = test::ProgramFolder;

// While it lives, this process, and each program it starts, creates files under this umask.
class Umask {
 public:
  explicit Umask(mode_t mask) : old_(::umask(mask)) {}
  ~Umask() { ::umask(old_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t old_;
};

// A file the program makes where there was none, and the run that makes it.
struct Creation {
  const char* file;
  std::vector<std::string> args;
};

// Every file the program creates is the user's to share as the umask says, as an editor's or a
// shell's new file is: 0666 less the umask. Replaced files keep their own mode; that is the
// replacement's test.
TEST_F(NewFileModes, FollowTheUmask) {
  write("flags-save.txt", "CR F0 F1 CR RETURN RETURN");
  write("tab-on.txt", "CR F0 F0 F3 RETURN RETURN RETURN RETURN RETURN RETURN F12 RETURN");
  write("menu.txt", "CR RETURN");
  write("on.txt", "[flags]\nTab Character Display = On\n");
  const std::vector<Creation> creations = {
      {"QVFLAGS.SAV", {"--terminal=h19", "--keys", "flags-save.txt"}},
      {"QV.BAK", {"--terminal=h19", "--backup", "--keys", "tab-on.txt"}},
      {"QV.BAK", {"--apply", "on.txt", "--backup", "QV.EXE"}},
      {"menu.png", {"--terminal=h19", "--keys", "menu.txt", "--screenshot=menu.png"}},
  };
  const struct {
    mode_t mask;
    const char* shown;
  } masks[] = {{027, "umask 027"}, {002, "umask 002"}};
  for (const auto& [mask, shown] : masks) {
    for (const Creation& c : creations) {
      SCOPED_TRACE(std::string(shown) + ", " + c.args.back());
      write("QV.EXE", original);
      fs::remove(folder / c.file);
      const Umask umask(mask);
      const auto r = qvconfig(c.args);
      ASSERT_EQ(r.status, 0) << r.err;
      struct stat st {};
      ASSERT_EQ(::stat((folder / c.file).c_str(), &st), 0) << c.file;
      EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask) << c.file;
    }
  }
}

}  // namespace
}  // namespace qv
