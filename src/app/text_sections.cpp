/*
 * Chooses which editors' sections a text is parsed against, and keeps the parse together with
 * those sections. The constructor tries the cheap partial reading and otherwise parses against
 * every section. A caller of a partial reading asks covers about an edit and calls widen when the
 * answer is no. The text and the editor list are held as views, so both must outlive the object.
 */
#include "app/text_sections.h"

#include <algorithm>
#include <optional>
#include <string>
#include <variant>

#include "app/config_json.h"
#include "app/config_patch.h"
#include "text/blanks.h"

namespace qv {

namespace {

// The editors whose sections the text's section lines name, by their places in the list;
// nothing when a line names none of them, which only a reading against every section can
// answer in its words.
std::optional<std::vector<bool>> named_editors(std::string_view text,
                                               std::span<const EditorEntry> editors) {
  std::vector<bool> wanted(editors.size(), false);
  text = without_byte_order_mark(text);
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trimmed_line(text.substr(at, end - at));
    at = end + 1;
    // Only lines wholly in brackets count here; field lines and the rest are left to the parser.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') continue;
    const auto found = editor_named(line.substr(1, line.size() - 2), editors);
    if (!found) return std::nullopt;
    wanted[*found] = true;
  }
  return wanted;
}

}  // namespace

std::optional<std::size_t> editor_named(std::string_view name,
                                        std::span<const EditorEntry> editors) {
  std::vector<ConfigSection> names;  // the sections' names alone: nothing is described
  std::vector<std::size_t> places;
  for (std::size_t i = 0; i < editors.size(); ++i) {
    if (!editors[i].fields) continue;
    names.push_back({editors[i].section, {}});
    places.push_back(i);
  }
  const auto found = named_section(name, names);
  if (!found) return std::nullopt;
  // Editors without fields were skipped, so the index found is one into names, not editors. If
  // only editors 0 and 2 have fields, a match at 1 means editor 2.
  return places[*found];
}

std::vector<ConfigSection> sections_for_reference(std::string_view reference,
                                                  std::span<const EditorEntry> editors) {
  // Section names hold no '.', so the first one ends the section's part.
  const std::size_t dot = reference.find('.');
  const auto editor = dot == std::string_view::npos
                          ? std::nullopt
                          : editor_named(reference.substr(0, dot), editors);
  // A reference without a dot, or with an unknown section before it, gets every section.
  if (!editor) return config_sections(editors);
  std::vector<bool> wanted(editors.size(), false);
  wanted[*editor] = true;
  return config_sections(editors, wanted);
}

TextSections::TextSections(std::string_view text, std::span<const EditorEntry> editors)
    : text_(text), editors_(editors) {
  if (try_partial()) return;
  sections_ = config_sections(editors);
  parsed_ =
      is_json_text(text) ? parse_config_json(text, sections_) : parse_config_text(text, sections_);
}

// Changes no member until every test has passed, so that after false the constructor starts from a
// clean state.
bool TextSections::try_partial() {
  if (is_json_text(text_) || is_config_diff(text_)) return false;
  const auto wanted = named_editors(text_, editors_);
  // A text without any section line leaves all flags false and goes to the full reading.
  if (!wanted || std::ranges::count(*wanted, true) == 0) return false;
  std::vector<ConfigSection> some = config_sections(editors_, *wanted);
  ParsedConfigText parsed = parse_config_text(text_, some);
  const auto* assignments = std::get_if<std::vector<FieldAssignment>>(&parsed);
  // A refused text is parsed again in full, so that its error is worded against all sections.
  if (assignments == nullptr || assignments->empty()) return false;
  std::size_t fields = 0;
  for (const ConfigSection& section : some) fields += section.fields.size();
  // Sections with 40 fields between them allow at most 39 assignments here; the 40th makes it a
  // full reading.
  if (assignments->size() >= fields) return false;
  for (const FieldAssignment& a : *assignments) {
    // The section and field numbers index the list the text was parsed against, here some.
    if (a.change || some[a.section].fields[a.field].area) return false;
  }
  // Must come before some is moved from.
  owned_ = fixed_field_bytes(some);
  sections_ = std::move(some);
  parsed_ = std::move(parsed);
  partial_ = true;
  return true;
}

std::span<const FieldAssignment> TextSections::assignments() const {
  if (const auto* assignments = std::get_if<std::vector<FieldAssignment>>(&parsed_)) {
    return *assignments;
  }
  return {};
}

bool TextSections::covers(const ImageEdit& edit, const ConfigImage& image) const {
  if (!partial_) return true;
  return edit.changes_only([this, &image](std::size_t in_tail) {
    // Positions count from the start of the tail, owned_ from edat_index: with that at 300,
    // position 310 looks at owned_[10]. Bytes before the fixed part or past the end of owned_
    // count as not owned.
    if (in_tail < image.edat_index) return false;
    const std::size_t offset = in_tail - image.edat_index;
    return offset < owned_.size() && owned_[offset] != 0;
  });
}

// Replaces both the sections and the parse, so spans, references and section numbers taken earlier
// no longer hold. Parsing as plain text is enough, because JSON never gets a partial reading.
void TextSections::widen() {
  if (!partial_) return;
  sections_ = config_sections(editors_);
  parsed_ = parse_config_text(text_, sections_);
  owned_.clear();
  partial_ = false;
}

}  // namespace qv
