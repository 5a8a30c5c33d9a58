#include "app/apply_images.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/backup_notice.h"
#include "app/image_target.h"
#include "app/loaded_file.h"
#include "app/standard_output.h"
#include "platform/os/file_holders.h"
#include "platform/os/memory_writer.h"
#include "platform/os/numbered_backup.h"
#include "platform/os/replace_file.h"
#include "shell/program.h"
#include "shell/target_file.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

// The exit status of an --apply that wrote some of its images and not the others, as the
// batch of host files tells it.
constexpr int some_written_status = 6;

constexpr const char* nothing_written = "qvconfig: nothing was written\n";

// One file named inside an image, between its check and its image's save.
struct NamedFile {
  fs::path argument;
  FcbName name;
  std::unique_ptr<LoadedFile> loaded;
  std::vector<std::uint8_t> content;  // the new content; empty when nothing changes
  std::optional<FcbName> backup;      // where its old content goes, when a backup is made
  std::string kept;                   // a backup found there already, for the notice
};

// One image of the list with the files named in it, replaced once.
struct TargetImage {
  ImageTarget where;  // as first named
  dev_t device = 0;
  ino_t inode = 0;
  TargetDrive drive;
  std::vector<NamedFile> files;

  bool changes() const {
    return std::ranges::any_of(files, [](const NamedFile& f) { return !f.content.empty(); });
  }
};

// Each argument by the file it names, for -v's lines.
struct Named {
  fs::path argument;
  const TargetImage* image = nullptr;
  std::size_t file = 0;
};

// The name the file's old content is kept under inside the image: NAME.BAK, or the next
// numbered one. Nothing, told, when every number is taken.
std::optional<FcbName> backup_for(NamedFile& file, ImageFileSystem& drive, bool numbered) {
  const FcbName base = FcbName::from(std::string(file.name.name_part()) + "BAK");
  FcbName name = base;
  if (numbered) {
    const auto next = next_numbered_backup(drive, 0, base);
    if (!next) {
      std::fprintf(stderr,
                   "qvconfig: %s: %s is taken, the last numbered backup; nothing was "
                   "written\n",
                   file.argument.c_str(),
                   numbered_backup_name(base, last_backup_number).host_name().c_str());
      return std::nullopt;
    }
    name = *next;
  }
  // An existing backup is never replaced: it may be the only copy of an older state.
  if (drive.open(0, name)) file.kept = name.host_name();
  return name;
}

// Loads the file inside its image, applies the text in memory and plans its backup. False,
// told, when anything stops the batch.
bool check_file(const TextSource& source, std::span<const ConfigSection> sections,
                std::span<const FieldAssignment> assignments, const ApplyOptions& options,
                TargetImage& image, NamedFile& file, std::string& plan) {
  file.loaded = load_image_file(file.argument, image.drive, file.name);
  if (!file.loaded) return false;
  const ConfigImage before = file.loaded->config.image;
  const auto applied = apply_assignments(sections, assignments, file.loaded->config);
  if (const auto* error = std::get_if<ConfigTextError>(&applied)) {
    std::fprintf(stderr, "qvconfig: %s: expected %s (in %s); nothing was written\n",
                 source.at(error->line).c_str(), error->expected.c_str(), file.argument.c_str());
    return false;
  }
  const ConfigImage& after = file.loaded->config.image;
  if (after == before) return true;
  if (options.dry_run && !options.quiet) {
    plan += "--- " + file.argument.string() + "\n+++ " + file.argument.string() + "\n" +
            config_differences(sections, before, after);
  }
  MemoryWriter writer;
  if (!write_executable(*file.loaded->file, after, writer)) {
    std::fprintf(stderr, "qvconfig: %s: cannot be read whole; nothing was written\n",
                 file.argument.c_str());
    return false;
  }
  file.content = writer.take();
  if (!options.backup) return true;
  for (const NamedFile& other : image.files) {
    if (&other == &file || other.name.name_part() != file.name.name_part()) continue;
    std::fprintf(stderr, "qvconfig: %s and %s would both be kept as %s.BAK; nothing was written\n",
                 other.argument.c_str(), file.argument.c_str(),
                 FcbName::from(file.name.name_part()).host_name().c_str());
    return false;
  }
  file.backup = backup_for(file, *image.drive.files, options.numbered);
  return file.backup.has_value();
}

// The images of the list, each with its files, checked and changed in memory. False, told,
// when anything stops the batch.
bool check_all(const TextSource& source, std::span<const ConfigSection> sections,
               std::span<const FieldAssignment> assignments, std::span<const fs::path> files,
               const ApplyOptions& options, std::vector<std::unique_ptr<TargetImage>>& images,
               std::vector<Named>& named, std::string& plan) {
  for (const fs::path& argument : files) {
    std::string error;
    auto target = image_target(argument, error);
    if (!target) {
      if (error.empty()) {
        std::fprintf(stderr,
                     "qvconfig: %s: a host file among files inside disk images; give them to "
                     "--apply in calls of their own\n",
                     argument.c_str());
      } else {
        std::fprintf(stderr, "qvconfig: %s: %s\n", argument.c_str(), error.c_str());
      }
      std::fputs(nothing_written, stderr);
      return false;
    }
    struct stat st {};
    if (::stat(target->image.c_str(), &st) != 0) {
      std::fprintf(stderr, "qvconfig: %s: cannot be opened\n%s", argument.c_str(), nothing_written);
      return false;
    }
    auto found = std::ranges::find_if(images, [&st](const auto& image) {
      return image->device == st.st_dev && image->inode == st.st_ino;
    });
    if (found == images.end()) {
      auto image = std::make_unique<TargetImage>();
      image->where = *target;
      image->device = st.st_dev;
      image->inode = st.st_ino;
      image->drive = image_drive_of(*target, target->image_text);
      if (!image->drive.files) {
        std::fputs(nothing_written, stderr);
        return false;
      }
      images.push_back(std::move(image));
      found = images.end() - 1;
    }
    TargetImage& image = **found;
    if (image.where.partition != target->partition) {
      std::fprintf(stderr,
                   "qvconfig: %s and %s are two file systems of one image, which is replaced "
                   "once a call; nothing was written\n",
                   image.where.image_text.c_str(), target->image_text.c_str());
      return false;
    }
    // A name given twice in one image is one file, written once.
    const auto same = std::ranges::find_if(
        image.files, [&target](const NamedFile& f) { return f.name == target->name; });
    if (same != image.files.end()) {
      named.push_back({argument, &image, static_cast<std::size_t>(same - image.files.begin())});
      continue;
    }
    NamedFile& file = image.files.emplace_back();
    file.argument = argument;
    file.name = target->name;
    named.push_back({argument, &image, image.files.size() - 1});
    if (!check_file(source, sections, assignments, options, image, file, plan)) {
      if (!file.loaded) std::fputs(nothing_written, stderr);
      return false;
    }
  }
  return true;
}

// Why images cannot be replaced, found before any is: each told, and none written.
bool all_writable(std::span<const std::unique_ptr<TargetImage>> images) {
  bool refused = false;
  ReplacementObstacles obstacles;
  for (const auto& image : images) {
    if (!image->changes()) continue;
    const char* shown = image->where.image_text.c_str();
    if (const auto cause = obstacles.of(image->where.image)) {
      std::fprintf(stderr, "qvconfig: %s: cannot write: %s\n", shown, cause->c_str());
      refused = true;
    } else if (const auto holder = other_holder(image->where.image)) {
      std::fprintf(stderr, "qvconfig: %s: the image is open in %s (pid %d); close it there\n",
                   shown, holder->name.c_str(), static_cast<int>(holder->pid));
      refused = true;
    }
  }
  if (refused) std::fputs(nothing_written, stderr);
  return !refused;
}

// One save of the image with every changed file and its backup inside. False, told, when not.
bool write_image(TargetImage& image) {
  ImageFileSystem& drive = *image.drive.files;
  std::vector<std::vector<std::uint8_t>> old_contents;
  std::vector<ImageFileSystem::NewFile> writes;
  const OpenFile* read = nullptr;
  old_contents.reserve(image.files.size());
  for (const NamedFile& file : image.files) {
    OpenFile& open = *file.loaded->file;
    // Every file was read from the image in the state the save replaces.
    if (drive.change_since_read(open) != FileChange::none) {
      std::fprintf(stderr,
                   "qvconfig: %s: changed by another program since it was read; not written\n",
                   image.where.image_text.c_str());
      return false;
    }
    if (file.content.empty()) continue;
    read = &open;
    if (file.backup && file.kept.empty()) {
      std::vector<std::uint8_t>& old = old_contents.emplace_back(open.size());
      if (open.read(0, old) != old.size()) return false;
      writes.push_back({*file.backup, old});
    }
    writes.push_back({file.name, file.content});
  }
  if (read == nullptr || !drive.write_files(*read, writes)) return false;
  for (const NamedFile& file : image.files) {
    if (!file.kept.empty()) tell_backup_kept(image.where.image_text + "::" + file.kept);
  }
  return true;
}

// Replaces each image that changes, in the order named; the first failure stops the rest. When
// some were written and some not, the list says which.
int write_all(std::span<const std::unique_ptr<TargetImage>> images) {
  std::vector<std::pair<const TargetImage*, std::string>> outcomes;  // "" when written
  std::string stopped;
  std::size_t written = 0;
  for (const auto& image : images) {
    if (!image->changes()) continue;
    if (!stopped.empty()) {
      outcomes.emplace_back(image.get(), stopped);
      continue;
    }
    if (write_image(*image)) {
      outcomes.emplace_back(image.get(), "");
      ++written;
      continue;
    }
    outcomes.emplace_back(image.get(), "see above");
    stopped = "not tried after the failure above";
  }
  if (written == outcomes.size()) return 0;
  if (written == 0) {
    std::fputs(nothing_written, stderr);
    return 1;
  }
  std::fputs("qvconfig: some images were written and some not:\n", stderr);
  for (const auto& [image, cause] : outcomes) {
    if (cause.empty()) {
      std::fprintf(stderr, "qvconfig: written: %s\n", image->where.image_text.c_str());
    } else {
      std::fprintf(stderr, "qvconfig: not written: %s: %s\n", image->where.image_text.c_str(),
                   cause.c_str());
    }
  }
  return some_written_status;
}

// -v's lines: each file as it was named, with what became of it (or would).
std::string file_lines(std::span<const Named> named, bool dry_run) {
  std::string text;
  for (const Named& one : named) {
    const bool changes = !one.image->files[one.file].content.empty();
    const char* fate = !changes ? "unchanged" : dry_run ? "would be written" : "written";
    text += one.argument.string() + ": " + fate + "\n";
  }
  return text;
}

}  // namespace

int apply_to_images(const TextSource& source, std::span<const ConfigSection> sections,
                    std::span<const FieldAssignment> assignments, std::span<const fs::path> files,
                    const ApplyOptions& options) {
  std::vector<std::unique_ptr<TargetImage>> images;
  std::vector<Named> named;
  std::string plan;
  if (!check_all(source, sections, assignments, files, options, images, named, plan)) return 1;
  if (!all_writable(images)) return 1;
  if (!options.dry_run) {
    if (const int status = write_all(images); status != 0) return status;
  }
  const std::string text = options.verbose ? file_lines(named, options.dry_run) + plan : plan;
  if (text.empty()) return 0;
  return print_output(text) ? 0 : exit_status::output_failed;
}

}  // namespace qv
