#include "app/apply_batch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/apply_images.h"
#include "app/backup_notice.h"
#include "app/image_target.h"
#include "app/loaded_file.h"
#include "app/standard_output.h"
#include "image/image_edit.h"
#include "platform/os/batch_replacement.h"
#include "platform/os/ending_signals.h"
#include "platform/os/file_identity.h"
#include "platform/os/host_file_system.h"
#include "platform/os/numbered_backup.h"
#include "platform/os/replace_file.h"
#include "shell/program.h"
#include "shell/target_file.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

// The exit status of an --apply that wrote some of its files and not the others.
constexpr int some_written_status = 6;

// One file of the batch between its check and its write: no image and no descriptor, only what
// tells whether the file is still the one that was checked and what to change in it, so that
// memory and open files do not grow with the list.
struct BatchFile {
  fs::path path;
  FileIdentity read;                      // as the check found it
  std::uint64_t fingerprint = 0;          // of the image as read
  std::shared_ptr<const ImageEdit> edit;  // nothing when the file has nothing to change
  FcbName backup;                         // with --backup
  bool numbered = false;                  // --backup=numbered: backup names the numbers' stem
  // The earlier entry that is this same file by another name (or a link): written once, there.
  std::optional<std::size_t> same_as;
};

// The backup's name as the interactive save gives it: the file's own name, in upper case, with
// the extension BAK (QV.EXE in QV.BAK). Nothing when the name has no such 8 + 3 form.
std::optional<FcbName> backup_name_of(const fs::path& path) {
  std::string stem = path.filename().string();
  stem = stem.substr(0, stem.find('.'));
  if (stem.empty() || stem.size() > FcbName::name_length) return std::nullopt;
  for (char& c : stem) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  stem.resize(FcbName::name_length, ' ');
  const FcbName name = FcbName::from(stem + "BAK");
  if (!HostFileSystem::is_valid_name(name)) return std::nullopt;
  return name;
}

fs::path folder_of(const fs::path& path) {
  const fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// Whether two files would be kept under one backup, the later finding the earlier's there and
// being rewritten with none: one name in one folder. A file named twice is one file.
bool share_backup(const BatchFile& a, const BatchFile& b) {
  std::error_code error;
  return a.backup == b.backup && !fs::equivalent(a.path, b.path, error) &&
         fs::equivalent(folder_of(a.path), folder_of(b.path), error);
}

// Whether a numbered backup of the file can still be made beside it.
bool next_numbered_backup_beside(const BatchFile& file) {
  HostFileSystem beside;
  beside.map_drive('A', folder_of(file.path));
  return next_numbered_backup(beside, 1, file.backup).has_value();
}

// Before the file is rewritten: its old contents in the backup beside it, unless one is there.
// The backup is whole and synced before its file's new contents are even begun.
bool keep_old_contents(const BatchFile& file, OpenFile& open) {
  HostFileSystem beside;
  const fs::path folder = file.path.parent_path();
  beside.map_drive('A', folder_of(file.path));
  FcbName made = file.backup;
  const BackupResult result = file.numbered
                                  ? keep_numbered_backup(beside, open, 1, file.backup, made)
                                  : keep_backup(beside, open, 1, file.backup);
  const fs::path backup = folder / made.host_name();
  if (result == BackupResult::existing_kept) tell_backup_kept(backup.string());
  if (result == BackupResult::made || result == BackupResult::existing_kept) return true;
  if (result == BackupResult::none_free) {
    std::fprintf(
        stderr, "qvconfig: %s: %s is taken, the last numbered backup; not written\n",
        file.path.c_str(),
        (folder / numbered_backup_name(file.backup, last_backup_number).host_name()).c_str());
    return false;
  }
  // No write failed when the loaded file could not be read whole for the copy.
  if (const int cause = beside.write_error(); cause != 0) {
    std::fprintf(stderr, "qvconfig: %s: cannot write: %s; %s was not written\n", backup.c_str(),
                 std::strerror(cause), file.path.c_str());
  } else {
    std::fprintf(stderr,
                 "qvconfig: %s: cannot be read whole for its backup %s; it was not written\n",
                 file.path.c_str(), backup.c_str());
  }
  return false;
}

// A file another program saved, or wrote over, since it was read is not this run's to replace:
// the other's changes would be lost without a word.
constexpr const char* changed_cause = "changed by another program since it was read";

void tell_changed(const BatchFile& file) {
  std::fprintf(stderr, "qvconfig: %s: %s; not written\n", file.path.c_str(), changed_cause);
}

// The backup checks of one file, before any file is written: a name it can be kept under, one
// not shared with another file of the list, a numbered one still free. The earlier files by
// their backups' names, so that a long list is not compared pair by pair.
bool backup_possible(BatchFile& file, std::size_t index, const std::vector<BatchFile>& earlier,
                     std::map<std::string, std::vector<std::size_t>>& by_backup, bool numbered) {
  const auto name = backup_name_of(file.path);
  if (!name) {
    std::fprintf(stderr,
                 "qvconfig: %s: --backup keeps a file as NAME.BAK, and this name has no "
                 "such 8 + 3 form; nothing was written\n",
                 file.path.c_str());
    return false;
  }
  file.backup = *name;
  file.numbered = numbered;
  const fs::path kept =
      file.path.parent_path() /
      (numbered ? numbered_backup_name(*name, 1).host_name() + "..." : name->host_name());
  std::vector<std::size_t>& sharing = by_backup[name->host_name()];
  for (const std::size_t other : sharing) {
    if (!share_backup(earlier[other], file)) continue;
    std::fprintf(stderr, "qvconfig: %s and %s would both be kept as %s; nothing was written\n",
                 earlier[other].path.c_str(), file.path.c_str(), kept.c_str());
    return false;
  }
  sharing.push_back(index);
  if (numbered && !next_numbered_backup_beside(file)) {
    std::fprintf(
        stderr, "qvconfig: %s: %s is taken, the last numbered backup; nothing was written\n",
        file.path.c_str(),
        (file.path.parent_path() / numbered_backup_name(*name, last_backup_number).host_name())
            .c_str());
    return false;
  }
  return true;
}

// The check of every file: loaded, its backup possible, the text applied in memory. What each
// needs for its write is kept, the image let go; a dry run's differences go into plan. False,
// with the reason told, when anything stops the batch.
bool check_all(const TextSource& source, std::span<const ConfigSection> sections,
               std::span<const FieldAssignment> assignments, std::span<const fs::path> files,
               const ApplyOptions& options, std::vector<BatchFile>& checked, std::string& plan) {
  checked.reserve(files.size());
  std::map<std::string, std::vector<std::size_t>> by_backup;
  std::map<std::pair<dev_t, ino_t>, std::size_t> by_file;
  auto before = std::make_unique<ConfigImage>();
  // The last file the text was applied to, as it was read, and what it changed.
  struct {
    std::unique_ptr<ConfigImage> before = std::make_unique<ConfigImage>();
    std::uint64_t fingerprint = 0;
    std::shared_ptr<const ImageEdit> edit;
    std::string differences;
  } last;
  for (const fs::path& path : files) {
    const auto loaded = load_file(path);
    const auto read = loaded ? HostFileSystem::identity_read(*loaded->file) : std::nullopt;
    if (!read) {
      if (loaded) std::fprintf(stderr, "qvconfig: %s: cannot be opened\n", path.c_str());
      std::fputs("qvconfig: nothing was written\n", stderr);
      return false;
    }
    BatchFile& file = checked.emplace_back();
    file.path = path;
    file.read = *read;
    if (options.backup &&
        !backup_possible(file, checked.size() - 1, checked, by_backup, options.numbered)) {
      return false;
    }
    // A copy that holds the same bytes as the file before it takes the same change: the fields'
    // rules see nothing but the bytes.
    if (!last.edit || !(loaded->config.image == *last.before)) {
      *before = loaded->config.image;
      last.fingerprint = image_fingerprint(*before);
      const auto applied = apply_assignments(sections, assignments, loaded->config);
      if (const auto* error = std::get_if<ConfigTextError>(&applied)) {
        std::fprintf(stderr, "qvconfig: %s: expected %s (in %s); nothing was written\n",
                     source.at(error->line).c_str(), error->expected.c_str(), path.c_str());
        return false;
      }
      // Whether the file changes is the bytes' to say: a value written as the file holds it
      // changes nothing, and the file is not even rewritten.
      last.edit =
          std::make_shared<const ImageEdit>(ImageEdit::between(*before, loaded->config.image));
      last.differences = options.dry_run && !options.quiet && !last.edit->empty()
                             ? config_differences(sections, *before, loaded->config.image)
                             : std::string();
      std::swap(before, last.before);
    }
    file.fingerprint = last.fingerprint;
    if (last.edit->empty()) continue;
    file.edit = last.edit;
    // A file named twice (by two names, or through a link) is one file, written once.
    const auto [at, first] =
        by_file.try_emplace({file.read.device, file.read.inode}, checked.size() - 1);
    if (!first) file.same_as = at->second;
    if (options.dry_run && !options.quiet && !file.same_as) {
      plan += "--- " + path.string() + "\n+++ " + path.string() + "\n" + last.differences;
    }
  }
  return true;
}

bool to_write(const BatchFile& file) {
  return file.edit && !file.same_as;
}

// Why files cannot be written, found before any is: each told, and none written.
bool all_writable(std::span<const BatchFile> files) {
  bool refused = false;
  ReplacementObstacles obstacles;
  for (const BatchFile& file : files) {
    if (!to_write(file)) continue;
    if (const auto cause = obstacles.of(file.path)) {
      std::fprintf(stderr, "qvconfig: %s: cannot write: %s\n", file.path.c_str(), cause->c_str());
      refused = true;
    }
  }
  if (refused) std::fputs("qvconfig: nothing was written\n", stderr);
  return !refused;
}

// A file as the renames left it, for the list told when they stopped part way.
struct WriteOutcome {
  const BatchFile* file = nullptr;
  bool written = false;
  std::string cause;  // why not, when not
};

// Tells which files were written and which not, each with its cause.
void tell_outcomes(std::span<const WriteOutcome> outcomes) {
  std::fputs("qvconfig: some files were written and some not:\n", stderr);
  for (const WriteOutcome& outcome : outcomes) {
    if (outcome.written) {
      std::fprintf(stderr, "qvconfig: written: %s\n", outcome.file->path.c_str());
    } else {
      std::fprintf(stderr, "qvconfig: not written: %s: %s\n", outcome.file->path.c_str(),
                   outcome.cause.c_str());
    }
  }
}

// Reads the file again and writes its new contents beside it, when it is still the file that
// was checked: the same file in the same state, with the same bytes. False, told, when not.
bool stage(BatchReplacement& batch, const BatchFile& file, bool backup, Configuration& config) {
  std::string failure;
  // read_image gives the header and the tail's first tail_length bytes; what lies behind them
  // is the last file's, and a save may write some of it.
  std::fill(config.image.tail_image.begin() + tail_length, config.image.tail_image.end(), 0);
  const auto open = HostFileSystem::open_path(file.path, failure);
  const auto now = open ? HostFileSystem::identity_read(*open) : std::nullopt;
  if (!now || !same_state(*now, file.read) || read_image(*open, config.image) ||
      image_fingerprint(config.image) != file.fingerprint) {
    tell_changed(file);
    return false;
  }
  if (backup && !keep_old_contents(file, *open)) return false;
  file.edit->apply(config.image);
  const int error = batch.stage(file.path, file.read, [&](FileWriter& out) {
    return write_executable(*open, config.image, out);
  });
  // A change that came while the new file was written is found by the rename's check; a write
  // that failed may have failed on it.
  if (error != 0 && HostFileSystem().change_since_read(*open) != FileChange::none) {
    tell_changed(file);
    return false;
  }
  if (error != 0) {
    std::fprintf(stderr, "qvconfig: %s: cannot write: %s\n", file.path.c_str(),
                 std::strerror(error));
    return false;
  }
  return true;
}

// Writes the files as one batch. Until the first rename nothing is written: a failure, a file
// changed by another program or a signal that asks the program to end (held back meanwhile)
// removes every new file and leaves all as they were. The renames stop at the first that fails,
// or at such a signal: a rerun of the same text finishes the rest, as the files written have
// nothing left to change. When some were written and some not, the list says which.
int write_all(std::span<const BatchFile> files, bool backup) {
  EndingSignalsHeld held;
  BatchReplacement batch;
  std::vector<const BatchFile*> staged;
  const auto config = std::make_unique<Configuration>();
  const auto stopped_before = [&](int signal) {
    std::fprintf(stderr, "qvconfig: %s stopped the program; nothing was written\n",
                 strsignal(signal));
    return 1;
  };
  for (const BatchFile& file : files) {
    if (!to_write(file)) continue;
    if (!stage(batch, file, backup, *config)) {
      std::fputs("qvconfig: nothing was written\n", stderr);
      return 1;
    }
    staged.push_back(&file);
    if (const int signal = held.take_pending()) return stopped_before(signal);
  }
  if (const int error = batch.sync(); error != 0) {
    std::fprintf(stderr, "qvconfig: cannot make the new files durable: %s; nothing was written\n",
                 std::strerror(error));
    return 1;
  }
  if (const int signal = held.take_pending()) return stopped_before(signal);

  std::vector<WriteOutcome> outcomes;
  std::string stopped;
  std::size_t written = 0;
  for (std::size_t i = 0; i < staged.size(); ++i) {
    WriteOutcome& outcome = outcomes.emplace_back(WriteOutcome{staged[i], false, {}});
    if (!stopped.empty()) {
      outcome.cause = stopped;
      continue;
    }
    const BatchRename renamed = batch.rename(i);
    if (renamed.renamed) {
      outcome.written = true;
      ++written;
      if (const int signal = held.take_pending()) {
        stopped = std::string("not tried, as ") + strsignal(signal) + " stopped the program";
      }
      continue;
    }
    if (renamed.changed) {
      tell_changed(*staged[i]);
      outcome.cause = changed_cause;
    } else {
      outcome.cause = std::strerror(renamed.error);
      std::fprintf(stderr, "qvconfig: %s: cannot write: %s\n", staged[i]->path.c_str(),
                   outcome.cause.c_str());
    }
    stopped = "not tried after the failure above";
  }
  batch.sync_folders();
  if (written == outcomes.size()) return 0;
  if (written == 0) {
    std::fputs("qvconfig: nothing was written\n", stderr);
    return 1;
  }
  tell_outcomes(outcomes);
  return some_written_status;
}

// -v's lines: each file as it was named, with what became of it (or would).
std::string file_lines(std::span<const BatchFile> files, bool dry_run) {
  std::string text;
  for (const BatchFile& file : files) {
    const char* fate = !file.edit ? "unchanged" : dry_run ? "would be written" : "written";
    text += file.path.string() + ": " + fate + "\n";
  }
  return text;
}

}  // namespace

int apply_to_files(const TextSource& source, std::span<const ConfigSection> sections,
                   std::span<const FieldAssignment> assignments, std::span<const fs::path> files,
                   const ApplyOptions& options) {
  if (names_image_target(files))
    return apply_to_images(source, sections, assignments, files, options);
  std::vector<BatchFile> checked;
  std::string plan;
  if (!check_all(source, sections, assignments, files, options, checked, plan)) return 1;
  if (!all_writable(checked)) return 1;
  if (!options.dry_run) {
    if (const int status = write_all(checked, options.backup); status != 0) return status;
  }
  const std::string text = options.verbose ? file_lines(checked, options.dry_run) + plan : plan;
  if (text.empty()) return 0;
  return print_output(text) ? 0 : exit_status::output_failed;
}

}  // namespace qv
