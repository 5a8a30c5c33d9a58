#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "editors/editor_list.h"
#include "image/edat_map.h"
#include "shell/program.h"
#include "shell/session.h"
#include "shell/target_file.h"
#include "support/fault_conditions.h"
#include "support/poke_editor.h"
#include "support/program_texts.h"
#include "support/scenario.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::Scenario;
using Bytes = std::vector<std::uint8_t>;

constexpr int free_entry = 10;

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// What the drive held and what the program thought when the fault was ended.
struct Snapshot {
  Bytes executable;
  std::set<std::string> names;
  bool config_modified = false;
};

// A main-menu entry that records the drive and then ends the fault: space freed, the write
// permission given back.
class EndFault final : public Editor {
 public:
  EndFault(Session& session, Scenario& s, const std::function<void()>& end, Snapshot& snapshot)
      : session_(session), s_(s), end_(end), snapshot_(snapshot) {}
  void run() override {
    snapshot_ = {s_.read_file("QV.EXE"), names_in(s_.folder()), session_.config.config_modified};
    end_();
    session_.console.clear_screen();
  }

 private:
  Session& session_;
  Scenario& s_;
  const std::function<void()>& end_;
  Snapshot& snapshot_;
};

using test::Poke;

enum class Fault {
  file_size_limit,   // a file-size limit, which root cannot write past either
  full_disk,         // a small tmpfs, when this system lets the test mount one
  read_only_mount,   // the same tmpfs made read-only
  read_only_file,    // the file without any write permission
  write_breaks_off,  // the fault-injecting file services
  short_reread,      // the old file reads short when a save copies it
};

struct FaultCase {
  const char* name;
  Fault fault;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

// A fault laid on the scenario's drive A for the file the test writes, until end() is called.
class LaidFault {
 public:
  LaidFault(Scenario& s, Fault fault, const std::string& file, std::size_t limit)
      : s_(s), fault_(fault), file_(file) {
    switch (fault) {
      case Fault::file_size_limit:
        limit_.emplace(limit);
        break;
      case Fault::full_disk:
      case Fault::read_only_mount: {
        const auto keep = names_in(s.folder());
        std::vector<std::pair<std::string, Bytes>> files;
        for (const auto& name : keep) files.emplace_back(name, s.read_file(name));
        disk_.emplace(s.folder(), fault == Fault::full_disk ? limit : 1024 * 1024);
        if (!disk_->mounted()) {
          skip_reason = disk_->reason() + "; the file-size limit stands in for it";
          return;
        }
        for (const auto& [name, bytes] : files) s.write_file(name, bytes);
        if (fault == Fault::read_only_mount) disk_->set_read_only(true);
        break;
      }
      case Fault::read_only_file:
        fs::permissions(s.folder() / file,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        break;
      case Fault::write_breaks_off:
        s.faults().fail_replacement_after(limit);
        break;
      case Fault::short_reread:
        // The load reads header and tail whole; the copy of the part between reads short.
        s.faults().read_short(file, 1000, 2);
        break;
    }
  }

  void end() {
    limit_.reset();
    if (disk_) {
      if (fault_ == Fault::full_disk) disk_->resize(4 * 1024 * 1024);
      if (fault_ == Fault::read_only_mount) disk_->set_read_only(false);
    }
    if (fault_ == Fault::read_only_file) {
      fs::permissions(s_.folder() / file_, fs::perms::owner_read | fs::perms::owner_write);
    }
    s_.faults().fail_replacement_after(std::nullopt);
    s_.faults().end_short_reads();
  }

  std::string skip_reason;

 private:
  Scenario& s_;
  Fault fault_;
  std::string file_;
  std::optional<test::FileSizeLimit> limit_;
  std::optional<test::SmallDisk> disk_;
};

std::vector<EditorEntry> with_end_fault(std::vector<EditorEntry> entries, Scenario& s,
                                        const std::function<void()>& end, Snapshot& snapshot) {
  std::erase_if(entries, [](const EditorEntry& e) { return e.entry == free_entry; });
  entries.push_back({free_entry, [&s, &end, &snapshot](Session& session) {
                       return std::make_unique<EndFault>(session, s, end, snapshot);
                     }});
  return entries;
}

Bytes saved_with_poke(const Scenario& s) {
  Bytes expected = s.original();
  expected[test::edat_file_index(s.options(), edat::configured_flag)] = 1;
  const std::size_t at = test::edat_file_index(s.options(), 0x100);
  expected[at] = static_cast<std::uint8_t>(expected[at] + 1);
  expected.resize(expected.size() + 412);
  return expected;
}

// A disk with room for QV.EXE and nothing more.
std::size_t disk_for_the_executable(const Scenario& s) {
  const std::size_t page = 4096;
  return (s.original().size() + page - 1) / page * page;
}

class FailedExecutableSave : public ::testing::TestWithParam<FaultCase> {};

// A save that fails shows the message, leaves QV.EXE byte for byte and nothing beside it, keeps
// the change, and a save once the fault is gone writes the new file.
TEST_P(FailedExecutableSave, KeepsTheOldFileAndTheChangeUntilASaveSucceeds) {
  Scenario s;
  const Fault kind = GetParam().fault;
  LaidFault fault(s, kind, "QV.EXE",
                  kind == Fault::full_disk ? disk_for_the_executable(s) : 64 * 1024);
  if (!fault.skip_reason.empty()) GTEST_SKIP() << fault.skip_reason;
  Snapshot at_end;
  const std::function<void()> end = [&fault] { fault.end(); };
  const auto entries = with_end_fault(
      {{0, [](Session& session) { return std::make_unique<Poke>(session); }}}, s, end, at_end);
  s.start().key(key::f(0)).key(key::f(12)).key(key::f(free_entry)).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(entries), exit_status::normal);

  EXPECT_EQ(s.at_key(3).row_trimmed(1), " Error Writing QV.EXE");
  EXPECT_TRUE(at_end.executable == s.original());
  EXPECT_EQ(at_end.names, std::set<std::string>{"QV.EXE"});
  EXPECT_TRUE(at_end.config_modified);
  EXPECT_EQ(s.at_key(5).row_trimmed(1),
            "                        Quorvel Version 2.03 Configuration");
  EXPECT_EQ(s.device().output_text().find(test::exit_question), std::string::npos);
  EXPECT_TRUE(s.read_file("QV.EXE") == saved_with_poke(s));
  EXPECT_EQ(names_in(s.folder()), std::set<std::string>{"QV.EXE"});
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedExecutableSave,
                         ::testing::Values(FaultCase{"file_size_limit", Fault::file_size_limit},
                                           FaultCase{"full_disk", Fault::full_disk},
                                           FaultCase{"read_only_mount", Fault::read_only_mount},
                                           FaultCase{"read_only_file", Fault::read_only_file},
                                           FaultCase{"write_breaks_off", Fault::write_breaks_off},
                                           FaultCase{"short_reread", Fault::short_reread}),
                         [](const ::testing::TestParamInfo<FaultCase>& p) {
                           return std::string(p.param.name);
                         });

// With --backup the first save keeps the old file whole before it writes the new one. A read of
// the old file that comes back short while the backup is made (here the last byte) stops the save:
// no backup and no new file, the change kept; once the fault is gone the save makes both.
TEST(FailedBackup, AShortReadOfTheOldFileMakesNoBackupAndNoSave) {
  Scenario s;
  // The load reads header and tail whole; the backup reads the file at once and gets all but its
  // last byte, while the save's copy of the middle, a piece at a time, would still read whole.
  s.faults().read_short("QV.EXE", s.original().size() - 1, 2);
  Snapshot at_end;
  const std::function<void()> end = [&s] { s.faults().end_short_reads(); };
  const auto entries = with_end_fault(
      {{0, [](Session& session) { return std::make_unique<Poke>(session); }}}, s, end, at_end);
  s.with_backup().start().key(key::f(0)).key(key::f(12));
  s.key(key::f(free_entry)).key(key::f(12)).key(key::ret);
  EXPECT_EQ(s.run(entries), exit_status::normal);

  EXPECT_EQ(s.at_key(3).row_trimmed(1), " Error Writing QV.EXE");
  EXPECT_TRUE(at_end.executable == s.original());
  EXPECT_EQ(at_end.names, std::set<std::string>{"QV.EXE"});
  EXPECT_TRUE(at_end.config_modified);
  EXPECT_TRUE(s.read_file("QV.BAK") == s.original());
  EXPECT_TRUE(s.read_file("QV.EXE") == saved_with_poke(s));
}

// The routine that keeps the backup, as --apply --backup calls it for each file it rewrites:
// a short read of the loaded file is a failure, and nothing is written under the backup's name.
TEST(FailedBackup, KeepBackupRefusesAShortRead) {
  Scenario s;
  s.faults().read_short("QV.EXE", s.original().size() - 1);
  const auto loaded = s.faults().open(1, FcbName::from("QV      EXE"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(keep_backup(s.faults(), *loaded, 1, FcbName::from("QV      BAK")),
            BackupResult::failed);
  EXPECT_EQ(names_in(s.folder()), std::set<std::string>{"QV.EXE"});
}

class FailedRegionSave : public ::testing::TestWithParam<FaultCase> {};

// The same for a save file: the editor's message, no file (or the old one) under the name typed,
// and a save once the fault is gone writes it.
TEST_P(FailedRegionSave, LeavesNoHalfFileUntilASaveSucceeds) {
  Scenario s;
  const Fault kind = GetParam().fault;
  const Bytes old_save(60, 0xEE);
  if (kind == Fault::read_only_file) s.write_file("QVFLAGS.SAV", old_save);
  LaidFault fault(s, kind, "QVFLAGS.SAV",
                  kind == Fault::full_disk ? disk_for_the_executable(s) : 30);
  if (!fault.skip_reason.empty()) GTEST_SKIP() << fault.skip_reason;
  Snapshot at_end;
  const std::function<void()> end = [&fault] { fault.end(); };
  const auto list = editor_list();
  const auto entries = with_end_fault({list.begin(), list.end()}, s, end, at_end);
  s.start().key(key::f(0)).key(key::f(1)).key(key::ret).key(key::ret);
  s.key(key::f(free_entry)).key(key::f(0)).key(key::f(1)).key(key::ret).key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(entries), exit_status::normal);

  EXPECT_EQ(s.at_key(4).row_trimmed(1), "Error Saving Flags");
  const std::set<std::string> before = kind == Fault::read_only_file
                                           ? std::set<std::string>{"QV.EXE", "QVFLAGS.SAV"}
                                           : std::set<std::string>{"QV.EXE"};
  EXPECT_EQ(at_end.names, before);
  EXPECT_EQ(s.at_key(9).row_trimmed(1), "F0    Change Flags");
  const Bytes saved = s.read_file("QVFLAGS.SAV");
  const Bytes exe = s.read_file("QV.EXE");
  const std::size_t block = test::edat_file_index(s.options(), 0x3D);
  EXPECT_EQ(saved, Bytes(exe.begin() + static_cast<long>(block),
                         exe.begin() + static_cast<long>(block + 60)));
  EXPECT_EQ(names_in(s.folder()), (std::set<std::string>{"QV.EXE", "QVFLAGS.SAV"}));
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedRegionSave,
                         ::testing::Values(FaultCase{"file_size_limit", Fault::file_size_limit},
                                           FaultCase{"full_disk", Fault::full_disk},
                                           FaultCase{"read_only_mount", Fault::read_only_mount},
                                           FaultCase{"read_only_file", Fault::read_only_file}),
                         [](const ::testing::TestParamInfo<FaultCase>& p) {
                           return std::string(p.param.name);
                         });

// A folder the user may not write to, as root too: the program runs as another user for it.
// Both saves fail with their messages and leave the folder as it was; once the folder may be
// written, both succeed.
TEST(FailedSaves, InAReadOnlyFolderLeaveItAsItWas) {
  Scenario s;
  constexpr uid_t nobody = 65534;
  const fs::path folder = s.folder();
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(folder.c_str(), nobody, nobody), 0);
  }
  fs::permissions(folder / "QV.EXE", fs::perms::all);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  Snapshot at_end;
  const std::function<void()> end = [&folder] {
    fs::permissions(folder, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  };
  const auto list = editor_list();
  const auto entries = with_end_fault({list.begin(), list.end()}, s, end, at_end);
  s.start().key(key::f(0)).key(key::f(1)).key(key::ret).key(key::ret);  // Error Saving Flags
  s.key(key::f(12));                                                    // Error Writing QV.EXE
  s.key(key::f(free_entry)).key(key::f(12));
  s.key(key::f(0)).key(key::f(1)).key(key::ret).key(key::ret).key(key::ret);
  const auto failures = test::run_without_root([&] {
    const bool ran = s.run(entries) == exit_status::normal;
    return ran && s.at_key(4).row_trimmed(1) == "Error Saving Flags" &&
           s.at_key(6).row_trimmed(1) == " Error Writing QV.EXE" &&
           at_end.executable == s.original() && at_end.names == std::set<std::string>{"QV.EXE"} &&
           s.at_key(8).row_trimmed(1) ==
               "                        Quorvel Version 2.03 Configuration" &&
           s.at_key(11).row_trimmed(1) == "F0    Change Flags";
  });
  ASSERT_TRUE(failures.has_value());
  EXPECT_EQ(*failures, 0);
  EXPECT_NE(s.read_file("QV.EXE"), s.original());
  EXPECT_EQ(names_in(folder), (std::set<std::string>{"QV.EXE", "QVFLAGS.SAV"}));
}

struct SaveName {
  const char* name;
  const char* typed;  // at "Enter File Name For Saving Flags"
  const char* link;   // a link of that name to QV.EXE: "symbolic", "hard" or none
};

void PrintTo(const SaveName& c, std::ostream* os) {
  *os << c.name;
}

class SaveOverTheExecutable : public ::testing::TestWithParam<SaveName> {};

// A save file named as the open executable, by any name, is refused with the editor's message.
TEST_P(SaveOverTheExecutable, IsRefusedAndWritesNothing) {
  const SaveName& c = GetParam();
  Scenario s;
  const std::string link = std::string(c.link);
  if (link == "symbolic") fs::create_symlink("QV.EXE", s.folder() / "LINK.SAV");
  if (link == "hard") fs::create_hard_link(s.folder() / "QV.EXE", s.folder() / "LINK.SAV");
  s.start().key(key::f(0)).key(key::f(1)).keys(c.typed).key(key::ret).key(key::ret).key(key::ret);
  EXPECT_EQ(s.run(), exit_status::normal);
  EXPECT_EQ(s.at_key(4 + std::string(c.typed).size()).row_trimmed(1), "Error Saving Flags");
  EXPECT_TRUE(s.read_file("QV.EXE") == s.original());
  EXPECT_EQ(names_in(s.folder()).size(), link.empty() ? 1U : 2U);
}

INSTANTIATE_TEST_SUITE_P(Names, SaveOverTheExecutable,
                         ::testing::Values(SaveName{"its_own_name", "QV.EXE", ""},
                                           SaveName{"lower_case", "qv.exe", ""},
                                           SaveName{"symbolic_link", "LINK.SAV", "symbolic"},
                                           SaveName{"hard_link", "LINK.SAV", "hard"}),
                         [](const ::testing::TestParamInfo<SaveName>& p) {
                           return std::string(p.param.name);
                         });

// A save copies the part of the file it does not change from file to file: the largest
// executable there can be is saved without memory growing by its size.
TEST(LargeExecutable, IsSavedWithoutHoldingItInMemory) {
  Scenario s;
  demo::Options largest;
  largest.file_size = 65535U * 512U;
  {
    const Bytes big = demo::make_demo_exe(largest);
    s.write_file("QV.EXE", big);
  }
  s.start().key(key::f(12)).key(key::ret);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    const int status = s.run();
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    const long grown_kib = after.ru_maxrss - before.ru_maxrss;
    ::_exit(status == exit_status::normal && grown_kib < 8 * 1024 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(fs::file_size(s.folder() / "QV.EXE"), largest.file_size);
  const Bytes saved = s.read_file("QV.EXE");
  const std::size_t flag = test::edat_file_index(largest, edat::configured_flag);
  EXPECT_EQ(saved.at(flag), 1);
}

}  // namespace
}  // namespace qv
