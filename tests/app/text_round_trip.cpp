/*
 * Drives the configuration program through one scripted edit and checks that its text forms carry
 * the edit without loss. The bytes saved by the key script are the reference; the diff, the
 * changed fields and the whole dump are then each applied to a copy of the original and must
 * reproduce them. The helpers above the check cut diff and dump text into lines, and pick from a
 * dump the complete entries of the fields a diff mentions.
 */
#include "text_round_trip.h"

#include <set>
#include <vector>

namespace qv::test {

namespace {

// The views point into `text`, which must outlive them. A final newline adds no empty line, but
// inner blank lines are kept: "a\n\nb\n" gives "a", "", "b".
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// "Name" of "Name = Value" or "Name =".
std::string_view field_name(std::string_view line) {
  const std::size_t equals = line.find(" =");
  return equals == std::string_view::npos ? line : line.substr(0, equals);
}

bool is_value_line(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first != std::string_view::npos && line[first] == '|';
}

// The lines of a diff that say what changed: without the "@@" lines of its lists and the
// unchanged records around each change.
std::string changed_lines(std::string_view diff) {
  std::string text;
  for (const std::string_view line : lines_of(diff)) {
    // An unchanged " Name =" line stays, since it tells which field the changed "|" lines below it
    // belong to.
    if (line.starts_with("@@") || (line.starts_with(' ') && is_value_line(line))) continue;
    text += std::string(line) + "\n";
  }
  return text;
}

}  // namespace

std::string fields_named_by(std::string_view diff, std::string_view dump) {
  std::set<std::pair<std::string, std::string>> wanted;
  std::string section;
  for (const std::string_view line : lines_of(diff)) {
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      section = std::string(line);
      continue;
    }
    // Drops the one-character marker, so "-Quiet = Off" and "+Quiet = On" both give "Quiet" and
    // the set holds it once.
    const std::string_view body = line.substr(1);
    if (is_value_line(body)) continue;
    wanted.emplace(section, std::string(field_name(body)));
  }
  std::string text;
  std::string last_section;
  bool taking = false;
  // Otherwise dump lines ahead of the first section would be matched under the diff's last one.
  section.clear();
  for (const std::string_view line : lines_of(dump)) {
    if (!line.empty() && line.front() == '[') {
      section = std::string(line);
      taking = false;
      continue;
    }
    if (is_value_line(line)) {
      if (taking) text += std::string(line) + "\n";
      continue;
    }
    // Stays set over the "|" lines that follow, so a field of several lines is copied whole.
    taking = !line.empty() && line.front() != '#' &&
             wanted.contains({section, std::string(field_name(line))});
    if (!taking) continue;
    // A section's line is written only once a field of it is taken.
    if (section != last_section) text += section + "\n";
    last_section = section;
    text += std::string(line) + "\n";
  }
  return text;
}

void TextRoundTrip::check_action(const std::string& keys, const std::string& diff) {
  SCOPED_TRACE(keys);
  write("QV.EXE", original);
  write("ORIGINAL.EXE", original);
  write("keys.txt", keys);
  const auto edited = qvconfig({"--terminal=h19", "--keys", "keys.txt"});
  ASSERT_EQ(edited.status, 0) << edited.err;
  const std::string by_editor = read("QV.EXE");
  ASSERT_NE(by_editor, original);

  const auto shown = qvconfig({"--diff", "ORIGINAL.EXE", "QV.EXE"});
  EXPECT_EQ(shown.status, 1) << shown.err;
  EXPECT_EQ(changed_lines(shown.out), "--- ORIGINAL.EXE\n+++ QV.EXE\n" + diff);

  // The diff itself, applied to the original, gives the editor's bytes.
  write("change.diff", shown.out);
  const auto carried = qvconfig({"--apply", "change.diff", "ORIGINAL.EXE"});
  EXPECT_EQ(carried.status, 0) << carried.err;
  EXPECT_EQ(read("ORIGINAL.EXE"), by_editor) << shown.out;
  // The diff has just changed this file; the next apply must start from the original bytes to
  // prove anything.
  write("ORIGINAL.EXE", original);

  const std::string dump = qvconfig({"--dump", "QV.EXE"}).out;
  const std::string change = fields_named_by(diff, dump);
  ASSERT_FALSE(change.empty()) << diff;
  write("change.txt", change);
  const auto applied = qvconfig({"--apply", "change.txt", "ORIGINAL.EXE"});
  EXPECT_EQ(applied.status, 0) << applied.err;
  EXPECT_EQ(read("ORIGINAL.EXE"), by_editor) << change;
  EXPECT_EQ(qvconfig({"--diff", "ORIGINAL.EXE", "QV.EXE"}).status, 0);

  write("ORIGINAL.EXE", original);
  write("dump.txt", dump);
  const auto whole = qvconfig({"--apply", "dump.txt", "ORIGINAL.EXE"});
  EXPECT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(read("ORIGINAL.EXE"), by_editor) << "the whole dump applied to the original";

  EXPECT_EQ(qvconfig({"--apply", "dump.txt", "QV.EXE"}).status, 0);
  EXPECT_EQ(read("QV.EXE"), by_editor);
}

}  // namespace qv::test
