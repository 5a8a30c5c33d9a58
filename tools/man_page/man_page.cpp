#include "man_page.h"

#include <cstddef>
#include <vector>

#include "app/key_script.h"
#include "console/key_name_table.h"
#include "platform/terminal/host_key_tables.h"

namespace qv {

namespace {

void replace_all(std::string& text, std::string_view marker, const std::string& by) {
  // The search goes on behind the inserted text, so a replacement that contains its own marker
  // cannot loop forever.
  for (std::size_t at = text.find(marker); at != std::string::npos;
       at = text.find(marker, at + by.size())) {
    text.replace(at, marker.size(), by);
  }
}

// The map as two columns of filled-off lines at a tab stop; the program's name of each key is
// the one --help-keys shows. Not a tbl table: at the terminal, man breaks a long table where a
// printed page would end, leaving blank lines in the middle of the map.
std::string key_table(HostKeyboard keyboard) {
  const std::vector<KeyHelpRow> rows = key_map_help_rows(keyboard);
  const std::vector<std::string> lines =
      key_map_help_lines(keyboard, [](std::uint8_t code) { return std::string(key_name(code)); });
  std::string table = ".PP\n.nf\n.ta 20n\n";
  table += "\\fIKey\\fP\t\\fIProgram key\\fP\n";
  const auto row = [&table](const std::string& key, const std::string& code) {
    table += "\\&" + roff_text(key) + "\t\\fB" + roff_text(code) + "\\fR\n";
  };
  for (std::size_t i = 0; i < rows.size() && i < lines.size(); ++i) {
    const std::string& line = lines[i];
    std::size_t name_at = 2 + rows[i].host_key.size();
    while (name_at < line.size() && line[name_at] == ' ') ++name_at;
    row(rows[i].host_key, line.substr(name_at));
  }
  for (const HostOwnKeyRow& own : host_own_key_rows(keyboard)) row(own.host_key, own.does);
  return table + ".fi\n.DT";
}

// The notation's text has paragraphs at the margin, items indented by two and their
// explanations by six.
std::string script_notation() {
  const std::string_view text = key_script_help();
  std::string roff;
  bool at_paragraph_start = true;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (line.empty()) {
      at_paragraph_start = true;
      continue;
    }
    // Six spaces must be tested before two, because such a line starts with two spaces as well.
    if (line.starts_with("      ")) {
      roff += roff_text(line.substr(6)) + "\n";
    } else if (line.starts_with("  ")) {
      roff += ".TP\n\\fB" + roff_text(line.substr(2)) + "\\fR\n";
    } else {
      if (at_paragraph_start && !roff.empty()) roff += ".PP\n";
      roff += roff_text(line) + "\n";
    }
    at_paragraph_start = false;
  }
  // The last newline is dropped, so the template's text after the marker has to end the line.
  if (!roff.empty()) roff.pop_back();
  return roff;
}

}  // namespace

std::string roff_text(std::string_view line) {
  std::string out;
  // roff takes a line that starts with a dot or an apostrophe as a request. For example, ".a-b"
  // becomes "\&.a\-b".
  if (!line.empty() && (line.front() == '.' || line.front() == '\'')) out = "\\&";
  for (const char c : line) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  return out;
}

std::string man_page(std::string_view page_template, std::string_view version) {
  std::string page(page_template);
  replace_all(page, "@VERSION@", std::string(version));
  replace_all(page, "@PC_KEYS@", key_table(HostKeyboard::Pc));
  replace_all(page, "@H19_KEYS@", key_table(HostKeyboard::H19));
  replace_all(page, "@KEY_SCRIPTS@", script_notation());
  return page;
}

}  // namespace qv
