#include "app/config_commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/backup_notice.h"
#include "app/config_json.h"
#include "app/config_text.h"
#include "app/field_reference.h"
#include "app/font_sheet_text.h"
#include "app/screenshot_target.h"
#include "app/script_file.h"
#include "app/standard_output.h"
#include "console/common_texts.h"
#include "editors/editor_list.h"
#include "editors/fonts/font_import.h"
#include "editors/fonts/font_sheet.h"
#include "editors/fonts/psf_font.h"
#include "image/area_table.h"
#include "platform/os/ending_signals.h"
#include "platform/os/gzip_data.h"
#include "platform/os/host_file_system.h"
#include "platform/os/numbered_backup.h"
#include "platform/os/open_file_limit.h"
#include "platform/os/replace_file.h"
#include "platform/terminal/png_picture.h"
#include "shell/program.h"
#include "shell/target_file.h"

namespace qv {

namespace {

// Far more than a console font, packed or not, ever is.
constexpr std::size_t largest_console_font = std::size_t{4} << 20;

// The exit status of an --apply that wrote some of its files and not the others.
constexpr int some_written_status = 6;

struct LoadedFile {
  std::filesystem::path path;
  std::unique_ptr<OpenFile> file;
  Configuration config;
  FcbName backup;         // with --backup
  bool numbered = false;  // --backup=numbered: backup names the numbers' stem
};

// The backup's name as the interactive save gives it: the file's own name, in upper case, with
// the extension BAK (QV.EXE in QV.BAK). Nothing when the name has no such 8 + 3 form.
std::optional<FcbName> backup_name_of(const std::filesystem::path& path) {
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

std::filesystem::path folder_of(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// Whether two files would be kept under one backup, the later finding the earlier's there and
// being rewritten with none: one name in one folder. A file named twice is one file.
bool share_backup(const LoadedFile& a, const LoadedFile& b) {
  std::error_code error;
  return a.backup == b.backup && !std::filesystem::equivalent(a.path, b.path, error) &&
         std::filesystem::equivalent(folder_of(a.path), folder_of(b.path), error);
}

// Whether a numbered backup of the file can still be made beside it.
bool next_numbered_backup_beside(const LoadedFile& file) {
  HostFileSystem beside;
  beside.map_drive('A', folder_of(file.path));
  return next_numbered_backup(beside, 1, file.backup).has_value();
}

// Before the file is rewritten: its old contents in the backup beside it, unless one is there.
bool keep_old_contents(LoadedFile& file) {
  HostFileSystem beside;
  const std::filesystem::path folder = file.path.parent_path();
  beside.map_drive('A', folder_of(file.path));
  FcbName made = file.backup;
  const BackupResult result = file.numbered
                                  ? keep_numbered_backup(beside, *file.file, 1, file.backup, made)
                                  : keep_backup(beside, *file.file, 1, file.backup);
  const std::filesystem::path backup = folder / made.host_name();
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

bool changed_since_read(FileSystem& files, const LoadedFile& file) {
  if (files.change_since_read(*file.file) == FileChange::none) return false;
  std::fprintf(stderr, "qvconfig: %s: %s; not written\n", file.path.c_str(), changed_cause);
  return true;
}

// Loads as the program does after the drive prompt, with the same checks; a refusal is told on
// standard error in the program's own words. Kept where it was made: a configuration holds its
// image inline, and --apply keeps one for every file.
std::unique_ptr<LoadedFile> load(const std::filesystem::path& path) {
  auto loaded = std::make_unique<LoadedFile>();
  loaded->path = path;
  // A file that cannot be opened is told in the host's words, or as what the name is instead.
  std::string failure;
  loaded->file = HostFileSystem::open_path(path, failure);
  if (!loaded->file) {
    if (failure.empty()) failure = "cannot be opened";
  } else if (const auto read = read_image(*loaded->file, loaded->config.image)) {
    failure = std::string(*read);
  } else if (!image_version_matches(loaded->config.image)) {
    failure = message_words(incorrect_version_message);
  } else if (!area_table_is_sound(loaded->config.image, tail_length)) {
    failure = message_words(damaged_area_table_message);
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "qvconfig: %s: %s\n", path.c_str(), failure.c_str());
    return nullptr;
  }
  return loaded;
}

// Why a file cannot be written, found before any file is: what stops its replacement, where
// its backup goes too. Nothing when it may be written.
std::optional<std::string> write_obstacle(const LoadedFile& file) {
  return replacement_obstacle(file.path);
}

// A file as the write step left it, for the list told when it stopped part way.
struct WriteOutcome {
  const LoadedFile* file = nullptr;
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

// Writes the files one after another, and stops at the first that fails, or at a signal that
// asks the program to end, which is held back while a file is written: a rerun of the same
// text finishes the rest, as the files written have nothing left to change. When some were
// written and some not, the list says which.
int write_all(std::span<LoadedFile* const> files, bool backup) {
  HostFileSystem host;
  EndingSignalsHeld held;
  std::vector<WriteOutcome> outcomes;
  std::string stopped;
  std::size_t written = 0;
  for (LoadedFile* file : files) {
    WriteOutcome& outcome = outcomes.emplace_back(WriteOutcome{file, false, {}});
    if (!stopped.empty()) {
      outcome.cause = stopped;
      continue;
    }
    if (changed_since_read(host, *file)) {
      outcome.cause = changed_cause;
    } else if (backup && !keep_old_contents(*file)) {
      outcome.cause = "no backup could be made";
    } else if (!write_image(host, *file->file, file->config.image)) {
      // The change may have come while the new file was written.
      if (changed_since_read(host, *file)) {
        outcome.cause = changed_cause;
      } else {
        outcome.cause = std::strerror(host.write_error());
        std::fprintf(stderr, "qvconfig: %s: cannot write: %s\n", file->path.c_str(),
                     outcome.cause.c_str());
      }
    } else {
      outcome.written = true;
      ++written;
      if (const int signal = held.take_pending()) {
        stopped = std::string("not tried, as ") + strsignal(signal) + " stopped the program";
      }
      continue;
    }
    stopped = "not tried after the failure above";
  }
  if (written == outcomes.size()) return 0;
  if (written == 0) {
    std::fputs("qvconfig: nothing was written\n", stderr);
    return 1;
  }
  tell_outcomes(outcomes);
  return some_written_status;
}

// The section --section names, by its place among the sections, or the number of sections when
// none is named. An unknown name is a bad command line, told with the names there are.
std::optional<std::size_t> chosen_section(std::span<const ConfigSection> sections,
                                          const std::optional<std::string>& name) {
  if (!name) return sections.size();
  if (const auto found = named_section(*name, sections)) return found;
  std::fprintf(stderr,
               "qvconfig: --section wants one of %s, not \"%s\"\n"
               "Try 'qvconfig --help' for more information.\n",
               section_names(sections).c_str(), name->c_str());
  return std::nullopt;
}

}  // namespace

int dump_command(std::span<const std::filesystem::path> files, bool json,
                 const std::optional<std::string>& section) {
  const std::vector<ConfigSection> sections = config_sections(editor_list());
  const auto only = chosen_section(sections, section);
  if (!only) return exit_status::bad_command_line;
  // Several files are told apart by the names they were given, which may differ only in their
  // folders: the text under a heading each, as head writes them, the JSON as a stream of
  // objects, one a line.
  const bool several = files.size() > 1;
  // Each file's text goes out as soon as it is made, so that what is held does not grow with
  // the number of files; the status waits until all of it is out and standard output closed.
  // A write that fails ends the dump there: nothing behind it could reach the reader.
  OutputStream out;
  std::string text;  // the file's text; its room serves the next
  bool printed = false;
  int status = 0;
  for (const std::filesystem::path& file : files) {
    const auto loaded = load(file);
    if (!loaded) {
      status = 1;
      continue;
    }
    const ConfigImage& image = loaded->config.image;
    text.clear();
    if (json) {
      const std::string name = several ? file.string() : file.filename().string();
      const std::string_view shown = *only < sections.size() ? sections[*only].name : "";
      text += dump_json(sections, image, name, shown, several);
    } else {
      if (several) {
        if (printed) text += '\n';
        text += "==> ";
        text += file.string();
        text += " <==\n";
      }
      if (*only < sections.size()) {
        append_section_text(text, sections[*only], image);
      } else {
        append_dump_text(text, sections, image);
      }
    }
    printed = true;
    if (!out.write(text)) break;
  }
  if (status != 0 && !printed) return status;
  return out.close() ? status : exit_status::output_failed;
}

int diff_command(const std::filesystem::path& a, const std::filesystem::path& b,
                 const std::optional<std::string>& section) {
  const std::vector<ConfigSection> sections = config_sections(editor_list());
  const auto only = chosen_section(sections, section);
  if (!only) return exit_status::bad_command_line;
  const auto left = load(a);
  const auto right = load(b);
  if (!left || !right) return 2;
  const ConfigImage& from = left->config.image;
  const ConfigImage& to = right->config.image;
  const std::string text = *only < sections.size() ? section_differences(sections[*only], from, to)
                                                   : config_differences(sections, from, to);
  if (text.empty()) return 0;
  const std::string shown = "--- " + a.string() + "\n+++ " + b.string() + "\n" + text;
  return print_output(shown) ? 1 : exit_status::output_failed;
}

namespace {

// Where a refusal of a text to apply points: a text file by its name and line, --set's one
// field by the argument alone, as its text is of the program's making.
struct TextSource {
  std::string name;
  bool with_lines = true;

  std::string at(int line) const { return with_lines ? name + ":" + std::to_string(line) : name; }
};

// --apply's work once the text is read: every file is given the text's values, or none is.
int apply_text(const TextSource& source, std::string_view text,
               std::span<const std::filesystem::path> files, bool backup, bool numbered) {
  const std::vector<ConfigSection> sections = config_sections(editor_list());
  const ParsedConfigText parsed =
      is_json_text(text) ? parse_config_json(text, sections) : parse_config_text(text, sections);
  if (const auto* error = std::get_if<ConfigTextError>(&parsed)) {
    std::fprintf(stderr, "qvconfig: %s: expected %s; nothing was written\n",
                 source.at(error->line).c_str(), error->expected.c_str());
    return 1;
  }
  const auto& assignments = std::get<std::vector<FieldAssignment>>(parsed);
  if (assignments.empty()) {
    std::fprintf(stderr,
                 "qvconfig: %s names no field, so there is nothing to apply; nothing was written\n",
                 source.name.c_str());
    return 1;
  }

  // Every file is loaded and changed in memory before the first is written, and each stays open
  // until then, so that it is written from the file that was loaded.
  if (!allow_open_files(files.size())) {
    std::fprintf(stderr,
                 "qvconfig: %zu files cannot be open at once here (see ulimit -n); "
                 "nothing was written\n",
                 files.size());
    return 1;
  }
  std::vector<std::unique_ptr<LoadedFile>> loaded;
  std::vector<int> changes;
  for (const std::filesystem::path& path : files) {
    auto file = load(path);
    if (!file) {
      std::fputs("qvconfig: nothing was written\n", stderr);
      return 1;
    }
    if (backup) {
      const auto name = backup_name_of(path);
      if (!name) {
        std::fprintf(stderr,
                     "qvconfig: %s: --backup keeps a file as NAME.BAK, and this name has no "
                     "such 8 + 3 form; nothing was written\n",
                     path.c_str());
        return 1;
      }
      file->backup = *name;
      file->numbered = numbered;
      const std::filesystem::path kept =
          file->path.parent_path() /
          (numbered ? numbered_backup_name(*name, 1).host_name() + "..." : name->host_name());
      for (const auto& earlier : loaded) {
        if (!share_backup(*earlier, *file)) continue;
        std::fprintf(stderr, "qvconfig: %s and %s would both be kept as %s; nothing was written\n",
                     earlier->path.c_str(), path.c_str(), kept.c_str());
        return 1;
      }
      if (numbered && !next_numbered_backup_beside(*file)) {
        std::fprintf(
            stderr, "qvconfig: %s: %s is taken, the last numbered backup; nothing was written\n",
            path.c_str(),
            (file->path.parent_path() / numbered_backup_name(*name, last_backup_number).host_name())
                .c_str());
        return 1;
      }
    }
    const auto applied = apply_assignments(sections, assignments, file->config);
    if (const auto* error = std::get_if<ConfigTextError>(&applied)) {
      std::fprintf(stderr, "qvconfig: %s: expected %s (in %s); nothing was written\n",
                   source.at(error->line).c_str(), error->expected.c_str(), path.c_str());
      return 1;
    }
    changes.push_back(std::get<int>(applied));
    loaded.push_back(std::move(file));
  }

  std::vector<LoadedFile*> to_write;
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    if (changes[i] == 0) continue;  // nothing to change: the file is not even rewritten
    // A file named twice (by two names, or through a link) is one file, written once.
    const auto same = std::find_if(to_write.begin(), to_write.end(), [&](const LoadedFile* f) {
      return HostFileSystem::is_same_path(*f->file, loaded[i]->path);
    });
    if (same == to_write.end()) to_write.push_back(loaded[i].get());
  }
  bool refused = false;
  for (const LoadedFile* file : to_write) {
    if (const auto cause = write_obstacle(*file)) {
      std::fprintf(stderr, "qvconfig: %s: cannot write: %s\n", file->path.c_str(), cause->c_str());
      refused = true;
    }
  }
  if (refused) {
    std::fputs("qvconfig: nothing was written\n", stderr);
    return 1;
  }
  return write_all(to_write, backup);
}

// The field --get or --set names, told on standard error when there is none such.
std::optional<FieldReference> named_field(std::string_view option, std::string_view name,
                                          std::span<const ConfigSection> sections,
                                          std::string_view aftermath) {
  auto found = find_field_reference(name, sections);
  if (const auto* reference = std::get_if<FieldReference>(&found)) return *reference;
  std::fprintf(stderr, "qvconfig: %.*s: %s%.*s\n", static_cast<int>(option.size()), option.data(),
               std::get<std::string>(found).c_str(), static_cast<int>(aftermath.size()),
               aftermath.data());
  return std::nullopt;
}

// A text of font glyphs made against each file's fonts (a sheet's, an imported font's): the same
// for every file, or nothing when it is refused (told on standard error).
std::optional<std::string> glyph_text(
    const std::string& name, std::span<const std::filesystem::path> files,
    const std::function<SheetText(const ConfigImage&, const ConfigSection&)>& make) {
  const std::vector<ConfigSection> sections = config_sections(editor_list());
  const auto fonts = named_section("fonts", sections);
  std::optional<std::string> text;
  for (const std::filesystem::path& path : files) {
    const auto file = load(path);
    if (!file) {
      std::fputs("qvconfig: nothing was written\n", stderr);
      return std::nullopt;
    }
    const SheetText made = make(file->config.image, sections[*fonts]);
    if (!made.ok) {
      std::fprintf(stderr, "qvconfig: %s: %s (against %s); nothing was written\n", name.c_str(),
                   made.error.c_str(), path.c_str());
      return std::nullopt;
    }
    // Each field's value is the whole list it belongs to, so files whose lists differ would
    // all be given the first one's.
    if (text && *text != made.text) {
      std::fprintf(stderr,
                   "qvconfig: %s: the fonts of %s and %s differ where the %s changes them, "
                   "so it goes to one of them at a time; nothing was written\n",
                   name.c_str(), files.front().c_str(), path.c_str(),
                   name.ends_with(".png") || name.ends_with(".PNG") ? "sheet" : "font");
      return std::nullopt;
    }
    text = made.text;
  }
  return text;
}

// Applies a text of glyphs; one that changes nothing writes nothing, and says so.
int apply_glyph_text(const std::string& name, const std::optional<std::string>& text,
                     std::span<const std::filesystem::path> files, bool backup, bool numbered) {
  if (!text) return 1;
  if (text->empty()) {
    std::fprintf(stderr, "qvconfig: %s changes no glyph; nothing was written\n", name.c_str());
    return 0;
  }
  return apply_text({name, false}, *text, files, backup, numbered);
}

}  // namespace

int apply_command(const std::filesystem::path& text, std::span<const std::filesystem::path> files,
                  bool backup, bool numbered) {
  const std::string text_name = script_file_name(text);
  const ScriptFileText source = read_script_file(text);
  if (!source.ok) {
    std::fprintf(stderr, "qvconfig: cannot use %s: %s\n", text_name.c_str(), source.error.c_str());
    return 1;
  }
  const auto bytes =
      std::span(reinterpret_cast<const std::uint8_t*>(source.text.data()), source.text.size());
  if (has_png_signature(bytes)) {
    const auto from_sheet =
        glyph_text(text_name, files, [bytes](const ConfigImage& image, const ConfigSection& fonts) {
          return font_sheet_text(bytes, image, fonts);
        });
    return apply_glyph_text(text_name, from_sheet, files, backup, numbered);
  }
  return apply_text({text_name, true}, source.text, files, backup, numbered);
}

int font_sheet_command(const std::filesystem::path& sheet, const std::filesystem::path& file) {
  if (const auto what = screenshot_refused_before_run(sheet, std::nullopt)) {
    std::fprintf(stderr, "qvconfig: %s is %s; no font sheet was written\n", sheet.c_str(),
                 what->c_str());
    return exit_status::output_failed;
  }
  const auto loaded = load(file);
  if (!loaded) return 1;
  if (HostFileSystem::is_same_path(*loaded->file, sheet)) {
    std::fprintf(stderr, "qvconfig: %s is the executable itself; no font sheet was written\n",
                 sheet.c_str());
    return exit_status::output_failed;
  }
  const fonts::FontSheet layout = fonts::lay_out_sheet(loaded->config.image);
  const RgbPicture picture = fonts::draw_sheet(layout);
  if (!write_png_picture(picture.width, picture.height, picture.rgb, sheet.string())) {
    std::fprintf(stderr, "qvconfig: %s: the font sheet could not be written\n", sheet.c_str());
    return exit_status::output_failed;
  }
  return 0;
}

int get_command(std::string_view name, const std::filesystem::path& file) {
  const std::vector<ConfigSection> sections = config_sections(editor_list());
  const auto reference = named_field("--get", name, sections, "");
  if (!reference) return 1;
  const auto loaded = load(file);
  if (!loaded) return 1;
  const ConfigField& field = sections[reference->section].fields[reference->field];
  return print_output(field.show(loaded->config.image) + '\n') ? 0 : exit_status::output_failed;
}

int set_command(std::string_view setting, std::span<const std::filesystem::path> files, bool backup,
                bool numbered) {
  const std::size_t equals = setting.find('=');
  const std::string_view name = setting.substr(0, equals);
  const std::vector<ConfigSection> sections = config_sections(editor_list());
  const auto reference = named_field("--set", name, sections, "; nothing was written");
  if (!reference) return 1;
  const ConfigSection& section = sections[reference->section];
  const ConfigField& field = section.fields[reference->field];
  const std::string text = field_text(section, field, setting.substr(equals + 1));
  // The refusal names the field as the dump does, whatever blanks the argument held.
  const std::string where = "--set " + std::string(section.name) + "." + field.name;
  return apply_text({where, false}, text, files, backup, numbered);
}

int import_font_command(const std::filesystem::path& font, std::string_view into,
                        std::span<const std::filesystem::path> files, bool backup, bool numbered) {
  const std::string name = script_file_name(font);
  const auto target = fonts::import_target(into);
  if (!target) {
    std::fprintf(stderr,
                 "qvconfig: --into takes standard, buffer:1 to buffer:16 or large, not \"%.*s\"; "
                 "nothing was written\n",
                 static_cast<int>(into.size()), into.data());
    return exit_status::bad_command_line;
  }
  const ScriptFileText source = read_script_file(font, largest_console_font);
  if (!source.ok) {
    std::fprintf(stderr, "qvconfig: cannot use %s: %s\n", name.c_str(), source.error.c_str());
    return 1;
  }
  std::vector<std::uint8_t> bytes(source.text.begin(), source.text.end());
  if (has_gzip_signature(bytes)) {
    auto unpacked = gunzip(bytes, largest_console_font);
    if (const auto* error = std::get_if<std::string>(&unpacked)) {
      std::fprintf(stderr, "qvconfig: %s %s; nothing was written\n", name.c_str(), error->c_str());
      return 1;
    }
    bytes = std::move(std::get<std::vector<std::uint8_t>>(unpacked));
  }
  const auto read = fonts::read_psf_font(bytes);
  if (const auto* error = std::get_if<std::string>(&read)) {
    std::fprintf(stderr, "qvconfig: %s: %s; nothing was written\n", name.c_str(), error->c_str());
    return 1;
  }
  const fonts::PsfFont& psf = std::get<fonts::PsfFont>(read);
  const auto text =
      glyph_text(name, files, [&psf, target](const ConfigImage& image, const ConfigSection& f) {
        return font_import_text(psf, *target, image, f);
      });
  return apply_glyph_text(name, text, files, backup, numbered);
}

}  // namespace qv
