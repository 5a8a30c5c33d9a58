#include "app/apply_batch.h"

#include <cerrno>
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

// How many files a pass stages, or renames, between two looks for a signal that asks the program
// to end.
constexpr std::size_t signal_check_every = 32;

// One file of the batch once it has been through the pass: no image and no descriptor, only its
// name and what the checks of the later files and the lines of -v need, so that memory and open
// files do not grow with the list.
struct BatchFile {
  fs::path path;
  FcbName backup;         // with --backup: the name it is kept under, or the numbers' stem
  bool numbered = false;  // --backup=numbered
  bool changes = false;   // the text changes its bytes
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

// A file another program saved, or wrote over, since it was read is not this run's to replace:
// the other's changes would be lost without a word.
constexpr const char* changed_cause = "changed by another program since it was read";

void tell_changed(const BatchFile& file) {
  std::fprintf(stderr, "qvconfig: %s: %s; not written\n", file.path.c_str(), changed_cause);
}

// The backup checks of one file, before any file is written: a name it can be kept under, one
// not shared with another file of the list, a numbered one still free (made: the name the backup
// takes). The earlier files by their backups' names, so that a long list is not compared pair by
// pair.
bool backup_possible(BatchFile& file, std::span<const BatchFile> earlier,
                     std::map<std::string, std::vector<std::size_t>>& by_backup, bool numbered,
                     FcbName& made) {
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
  sharing.push_back(earlier.size());
  made = *name;
  if (!numbered) return true;
  HostFileSystem beside;
  beside.map_drive('A', folder_of(file.path));
  const auto next = next_numbered_backup(beside, 1, *name);
  if (!next) {
    std::fprintf(
        stderr, "qvconfig: %s: %s is taken, the last numbered backup; nothing was written\n",
        file.path.c_str(),
        (file.path.parent_path() / numbered_backup_name(*name, last_backup_number).host_name())
            .c_str());
    return false;
  }
  made = *next;
  return true;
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

int stopped_before(int signal) {
  std::fprintf(stderr, "qvconfig: %s stopped the program; nothing was written\n",
               strsignal(signal));
  return 1;
}

// The batch, one file at a time: each file read once, checked (loaded, its backup possible, the
// text applied in memory, nothing in the way of its replacement), and, unless this is a dry run,
// its new file and its backup staged at once from the image just read; then the image and the
// descriptor are let go. Nothing is renamed before every file has been through, so a refusal of
// any removes every staged file and leaves nothing written. A file that cannot be replaced does
// not end the pass: the rest are still checked, so that every such file is told.
class ApplyPass {
 public:
  // count: how many files the list names, so that what is kept of them is laid out once, and
  // the most memory the batch takes is not that of a list moved as it grows.
  ApplyPass(const TextSource& source, TextSections& text, const ApplyOptions& options,
            std::size_t count)
      : source_(source), text_(text), options_(options) {
    if (!options.dry_run) held_.emplace();
    files_.reserve(count);
    if (!options.dry_run) {
      staged_.reserve(count);
      batch_.reserve(count);
    }
  }

  // False, told, when the file stops the batch at once.
  bool take(const fs::path& path);
  // After the last file: the renames, or the plan of a dry run. apply_to_files' status.
  int finish();

 private:
  bool apply_text(LoadedFile& loaded);
  bool stage(const BatchFile& file, const FcbName& made, LoadedFile& loaded);
  bool stage_backup(const BatchFile& file, const FcbName& made, OpenFile& open);
  int rename_all();

  const TextSource& source_;
  TextSections& text_;
  const ApplyOptions& options_;
  std::vector<BatchFile> files_;
  std::vector<std::size_t> staged_;  // files_' indices, in the order of the batch's staged files
  std::string plan_;
  std::map<std::string, std::vector<std::size_t>> by_backup_;
  std::map<std::pair<dev_t, ino_t>, std::size_t> by_file_;
  ReplacementObstacles obstacles_;
  bool refused_ = false;  // a file cannot be replaced: the rest are only checked
  // The last file the text was applied to, as it was read, and what it changed.
  struct {
    std::unique_ptr<ConfigImage> before = std::make_unique<ConfigImage>();
    std::shared_ptr<const ImageEdit> edit;
    std::string differences;
  } last_;
  std::vector<std::uint8_t> old_bytes_;  // a backup's content on its way out
  std::optional<EndingSignalsHeld> held_;
  BatchReplacement batch_;
};

// Applies the text to the loaded image; the file's bytes say whether it changes. False, told,
// when the text does not fit the file.
bool ApplyPass::apply_text(LoadedFile& loaded) {
  // A copy that holds the same bytes as the file before it takes the same change: the fields'
  // rules see nothing but the bytes.
  if (last_.edit && loaded.config.image == *last_.before) {
    last_.edit->apply(loaded.config.image);
    return true;
  }
  *last_.before = loaded.config.image;
  last_.edit.reset();
  const bool modified = loaded.config.config_modified;
  auto applied = apply_assignments(text_.sections(), text_.assignments(), loaded.config);
  // Read against some sections, the text gives what all would give only where its changes stay
  // in their fields' bytes; a refusal is worded as against all of them.
  if (text_.partial() &&
      (std::holds_alternative<ConfigTextError>(applied) ||
       !text_.covers(ImageEdit::between(*last_.before, loaded.config.image), *last_.before))) {
    text_.widen();
    if (const auto* error = std::get_if<ConfigTextError>(&text_.parsed())) {
      tell_refusal(source_, *error);
      return false;
    }
    loaded.config = {*last_.before, modified};
    applied = apply_assignments(text_.sections(), text_.assignments(), loaded.config);
  }
  if (const auto* error = std::get_if<ConfigTextError>(&applied)) {
    std::fprintf(stderr, "qvconfig: %s: expected %s (in %s); nothing was written\n",
                 source_.at(error->line).c_str(), error->expected.c_str(), loaded.path.c_str());
    return false;
  }
  // A value written as the file holds it changes nothing, and the file is not even rewritten.
  last_.edit =
      std::make_shared<const ImageEdit>(ImageEdit::between(*last_.before, loaded.config.image));
  last_.differences = options_.dry_run && !options_.quiet && !last_.edit->empty()
                          ? config_differences(text_.sections(), *last_.before, loaded.config.image)
                          : std::string();
  return true;
}

bool ApplyPass::take(const fs::path& path) {
  // Read whole: a file that changes is copied whole into its new file.
  const auto loaded = load_file(path, FileReading::whole);
  const auto read = loaded ? HostFileSystem::identity_read(*loaded->file) : std::nullopt;
  if (!read) {
    if (loaded) std::fprintf(stderr, "qvconfig: %s: cannot be opened\n", path.c_str());
    std::fputs("qvconfig: nothing was written\n", stderr);
    return false;
  }
  BatchFile& file = files_.emplace_back();
  file.path = path;
  FcbName made;
  if (options_.backup && !backup_possible(file, std::span(files_).first(files_.size() - 1),
                                          by_backup_, options_.numbered, made)) {
    return false;
  }
  if (!apply_text(*loaded)) return false;
  file.changes = !last_.edit->empty();
  if (!file.changes) return true;
  // A file named twice (by two names, or through a link) is one file, written once.
  if (!by_file_.try_emplace({read->device, read->inode}, files_.size() - 1).second) return true;
  // Staging finds what stands in the way of a replacement as it goes; a dry run, and a pass that
  // has found something already, only look.
  if (options_.dry_run || refused_) {
    if (const auto cause = obstacles_.of(path)) {
      std::fprintf(stderr, "qvconfig: %s: cannot write: %s\n", path.c_str(), cause->c_str());
      refused_ = true;
    }
    if (options_.dry_run && !options_.quiet) {
      plan_ += "--- " + path.string() + "\n+++ " + path.string() + "\n" + last_.differences;
    }
    return true;
  }
  if (!stage(file, made, *loaded)) {
    refused_ = true;
    return true;
  }
  staged_.push_back(files_.size() - 1);
  // Asked every so many files: a signal waits a few files' time, not a call for each file.
  if (const int signal = staged_.size() % signal_check_every == 1 ? held_->take_pending() : 0) {
    stopped_before(signal);
    return false;
  }
  return true;
}

// The old contents beside the file, under the backup's name once the file is renamed, unless a
// file has that name already: that one is kept, as it may be the only copy of an older state.
bool ApplyPass::stage_backup(const BatchFile& file, const FcbName& made, OpenFile& open) {
  const fs::path backup = file.path.parent_path() / made.host_name();
  HostFileSystem beside;
  beside.map_drive('A', folder_of(file.path));
  if (beside.open(1, made) || beside.is_same_file(open, 1, made)) {
    tell_backup_kept(backup.string());
    return true;
  }
  // A file the load read whole is kept as those bytes; another is read for it now.
  std::span<const std::uint8_t> old = open.whole_content();
  if (old.size() != open.size()) {
    old_bytes_.resize(open.size());
    if (open.read(0, old_bytes_) != old_bytes_.size()) {
      std::fprintf(stderr,
                   "qvconfig: %s: cannot be read whole for its backup %s; it was not written\n",
                   file.path.c_str(), backup.c_str());
      return false;
    }
    old = old_bytes_;
  }
  const int error = batch_.stage_backup(backup, old);
  if (error == EEXIST) {
    tell_backup_kept(backup.string());
    return true;
  }
  if (error != 0) {
    std::fprintf(stderr, "qvconfig: %s: cannot write: %s; %s was not written\n", backup.c_str(),
                 std::strerror(error), file.path.c_str());
    return false;
  }
  return true;
}

// Writes the file's new contents beside it from the image just read, and its backup with
// --backup. False, told, when not.
bool ApplyPass::stage(const BatchFile& file, const FcbName& made, LoadedFile& loaded) {
  OpenFile& open = *loaded.file;
  const auto read = HostFileSystem::identity_read(open);
  const auto opened = HostFileSystem::opening(open);
  const int error = batch_.stage(
      file.path, *read,
      [&](FileWriter& out) { return write_executable(open, loaded.config.image, out); },
      opened ? &*opened : nullptr);
  // A change that came while the new file was written is found by the rename's check; a write
  // that failed may have failed on it.
  if (error != 0 && HostFileSystem().change_since_read(open) != FileChange::none) {
    tell_changed(file);
    return false;
  }
  if (error != 0) {
    std::fprintf(stderr, "qvconfig: %s: cannot write: %s\n", file.path.c_str(),
                 std::strerror(error));
    return false;
  }
  return !options_.backup || stage_backup(file, made, open);
}

// Renames the staged files, each checked again under the rename lock. The renames stop at the
// first that fails, or at a signal that asks the program to end: a rerun of the same text
// finishes the rest, as the files written have nothing left to change. When some were written
// and some not, the list says which.
int ApplyPass::rename_all() {
  std::vector<WriteOutcome> outcomes;
  outcomes.reserve(staged_.size());
  std::string stopped;
  std::size_t written = 0;
  for (std::size_t i = 0; i < staged_.size(); ++i) {
    const BatchFile& file = files_[staged_[i]];
    WriteOutcome& outcome = outcomes.emplace_back(WriteOutcome{&file, false, {}});
    if (!stopped.empty()) {
      outcome.cause = stopped;
      continue;
    }
    const BatchRename renamed = batch_.rename(i);
    if (renamed.backup_existed) {
      tell_backup_kept((file.path.parent_path() / batch_.backup_name(i).filename()).string());
    }
    if (renamed.renamed) {
      outcome.written = true;
      ++written;
      const bool look = written % signal_check_every == 0;
      if (const int signal = look ? held_->take_pending() : 0) {
        stopped = std::string("not tried, as ") + strsignal(signal) + " stopped the program";
      }
      continue;
    }
    if (renamed.changed) {
      tell_changed(file);
      outcome.cause = changed_cause;
    } else if (renamed.backup_failed) {
      outcome.cause = std::strerror(renamed.error);
      std::fprintf(stderr, "qvconfig: %s: cannot write: %s; %s was not written\n",
                   (file.path.parent_path() / batch_.backup_name(i).filename()).c_str(),
                   outcome.cause.c_str(), file.path.c_str());
    } else {
      outcome.cause = std::strerror(renamed.error);
      std::fprintf(stderr, "qvconfig: %s: cannot write: %s\n", file.path.c_str(),
                   outcome.cause.c_str());
    }
    stopped = "not tried after the failure above";
  }
  batch_.sync_folders();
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
    const char* fate = !file.changes ? "unchanged" : dry_run ? "would be written" : "written";
    text += file.path.string() + ": " + fate + "\n";
  }
  return text;
}

int ApplyPass::finish() {
  if (refused_) {
    std::fputs("qvconfig: nothing was written\n", stderr);
    return 1;
  }
  if (!options_.dry_run) {
    if (const int error = batch_.sync(); error != 0) {
      std::fprintf(stderr, "qvconfig: cannot make the new files durable: %s; nothing was written\n",
                   std::strerror(error));
      return 1;
    }
    if (const int signal = held_->take_pending()) return stopped_before(signal);
    // A file saved over by another program after the pass read it stops the batch while no
    // file is written yet; one saved over from here on is found by its own rename.
    if (const auto changed = batch_.first_changed()) {
      tell_changed(files_[staged_[*changed]]);
      std::fputs("qvconfig: nothing was written\n", stderr);
      return 1;
    }
    if (const int status = rename_all(); status != 0) return status;
  }
  const std::string text = options_.verbose ? file_lines(files_, options_.dry_run) + plan_ : plan_;
  if (text.empty()) return 0;
  return print_output(text) ? 0 : exit_status::output_failed;
}

}  // namespace

void tell_refusal(const TextSource& source, const ConfigTextError& error) {
  std::fprintf(stderr, "qvconfig: %s: expected %s; nothing was written\n",
               source.at(error.line).c_str(), error.expected.c_str());
}

int apply_to_files(const TextSource& source, TextSections& text, std::span<const fs::path> files,
                   const ApplyOptions& options) {
  if (names_image_target(files)) {
    text.widen();
    if (const auto* error = std::get_if<ConfigTextError>(&text.parsed())) {
      tell_refusal(source, *error);
      return 1;
    }
    return apply_to_images(source, text.sections(), text.assignments(), files, options);
  }
  ApplyPass pass(source, text, options, files.size());
  for (const fs::path& path : files) {
    if (!pass.take(path)) return 1;
  }
  return pass.finish();
}

}  // namespace qv
