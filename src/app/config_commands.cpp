#include "app/config_commands.h"

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/config_json.h"
#include "app/config_text.h"
#include "app/field_reference.h"
#include "app/loaded_file.h"
#include "app/script_file.h"
#include "app/standard_output.h"
#include "editors/editor_list.h"
#include "shell/program.h"

namespace qv {

namespace {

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

  return apply_to_files(source, sections, assignments, files, options);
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

}  // namespace

int apply_command(const std::filesystem::path& text, std::span<const std::filesystem::path> files,
                  const ApplyOptions& options) {
  const std::string text_name = script_file_name(text);
  const ScriptFileText source = read_script_file(text);
  if (!source.ok) {
    std::fprintf(stderr, "qvconfig: cannot use %s: %s\n", text_name.c_str(), source.error.c_str());
    return 1;
  }
  return apply_text({text_name, true}, source.text, files, options);
}

int get_command(std::string_view name, const std::filesystem::path& file) {
  const std::vector<ConfigSection> sections = config_sections(editor_list());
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
  const std::vector<ConfigSection> sections = config_sections(editor_list());
  const auto reference = named_field("--set", name, sections, "; nothing was written");
  if (!reference) return 1;
  const ConfigSection& section = sections[reference->section];
  const ConfigField& field = section.fields[reference->field];
  const std::string text = field_text(section, field, setting.substr(equals + 1));
  // The refusal names the field as the dump does, whatever blanks the argument held.
  const std::string where = "--set " + std::string(section.name) + "." + field.name;
  return apply_text({where, false}, text, files, options);
}

}  // namespace qv
