#include "app/config_commands.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/config_json.h"
#include "app/config_text.h"
#include "app/field_reference.h"
#include "app/font_sheet_text.h"
#include "app/loaded_file.h"
#include "app/screenshot_target.h"
#include "app/script_file.h"
#include "app/standard_output.h"
#include "app/text_sections.h"
#include "editors/editor_list.h"
#include "editors/fonts/font_import.h"
#include "editors/fonts/font_sheet.h"
#include "editors/fonts/psf_font.h"
#include "platform/os/gzip_data.h"
#include "platform/os/host_file_system.h"
#include "platform/terminal/png_picture.h"
#include "shell/program.h"

namespace qv {

namespace {

// Far more than a console font, packed or not, ever is.
constexpr std::size_t largest_console_font = std::size_t{4} << 20;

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
    const auto loaded = load_file(file);
    if (!loaded) {
      status = 1;
      continue;
    }
    const ConfigImage& image = loaded->config.image;
    text.clear();
    if (json) {
      const std::string name = several ? file.string() : file.filename().string();
      const std::string_view shown = *only < sections.size() ? sections[*only].name : "";
      append_dump_json(text, sections, image, name, shown, several);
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
  const auto left = load_file(a);
  const auto right = load_file(b);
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

// --apply's work once the text is read: every file is given the text's values, or none is.
int apply_text(const TextSource& source, std::string_view text,
               std::span<const std::filesystem::path> files, const ApplyOptions& options) {
  TextSections read(text, editor_list());
  if (const auto* error = std::get_if<ConfigTextError>(&read.parsed())) {
    tell_refusal(source, *error);
    return 1;
  }
  if (read.assignments().empty()) {
    std::fprintf(stderr,
                 "qvconfig: %s names no field, so there is nothing to apply; nothing was written\n",
                 source.name.c_str());
    return 1;
  }

  return apply_to_files(source, read, files, options);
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
    const auto file = load_file(path);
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
                     std::span<const std::filesystem::path> files, const ApplyOptions& options) {
  if (!text) return 1;
  if (text->empty()) {
    std::fprintf(stderr, "qvconfig: %s changes no glyph; nothing was written\n", name.c_str());
    return 0;
  }
  return apply_text({name, false}, *text, files, options);
}

}  // namespace

int apply_command(const std::filesystem::path& text, std::span<const std::filesystem::path> files,
                  const ApplyOptions& options) {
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
    return apply_glyph_text(text_name, from_sheet, files, options);
  }
  return apply_text({text_name, true}, source.text, files, options);
}

int font_sheet_command(const std::filesystem::path& sheet, const std::filesystem::path& file) {
  if (const auto what = screenshot_refused_before_run(sheet, std::nullopt)) {
    std::fprintf(stderr, "qvconfig: %s is %s; no font sheet was written\n", sheet.c_str(),
                 what->c_str());
    return exit_status::output_failed;
  }
  const auto loaded = load_file(file);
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
  const std::vector<ConfigSection> sections = sections_for_reference(name, editor_list());
  const auto reference = named_field("--get", name, sections, "");
  if (!reference) return 1;
  const auto loaded = load_file(file);
  if (!loaded) return 1;
  const ConfigField& field = sections[reference->section].fields[reference->field];
  return print_output(field.show(loaded->config.image) + '\n') ? 0 : exit_status::output_failed;
}

int set_command(std::string_view setting, std::span<const std::filesystem::path> files,
                const ApplyOptions& options) {
  const std::size_t equals = setting.find('=');
  const std::string_view name = setting.substr(0, equals);
  const std::vector<ConfigSection> sections = sections_for_reference(name, editor_list());
  const auto reference = named_field("--set", name, sections, "; nothing was written");
  if (!reference) return 1;
  const ConfigSection& section = sections[reference->section];
  const ConfigField& field = section.fields[reference->field];
  const std::string text = field_text(section, field, setting.substr(equals + 1));
  // The refusal names the field as the dump does, whatever blanks the argument held.
  const std::string where = "--set " + std::string(section.name) + "." + field.name;
  return apply_text({where, false}, text, files, options);
}

int import_font_command(const std::filesystem::path& font, std::string_view into,
                        std::span<const std::filesystem::path> files, const ApplyOptions& options) {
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
  return apply_glyph_text(name, text, files, options);
}

}  // namespace qv
