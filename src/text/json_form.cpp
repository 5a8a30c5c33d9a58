/*
 * Splits a record line into its members' texts and joins such texts into a line again, both by a
 * RecordShape. Splitting takes single words off the two ends and leaves the middle to the rest
 * member; joining lays the texts out by the members' widths. A line that does not fit the shape
 * gives nothing.
 */
#include "text/json_form.h"

#include <algorithm>
#include <utility>

#include "text/blanks.h"

namespace qv {

namespace {

// Where the first or the last blank of a text is, or npos.
std::size_t first_blank(std::string_view text) {
  const auto at = std::find_if(text.begin(), text.end(), is_blank);
  return at == text.end() ? std::string_view::npos : static_cast<std::size_t>(at - text.begin());
}
std::size_t last_blank(std::string_view text) {
  const auto at = std::find_if(text.rbegin(), text.rend(), is_blank);
  // The distance to rend is the index plus one: for "a b" it is 2, and the blank is at 1.
  return at == text.rend() ? std::string_view::npos
                           : static_cast<std::size_t>(text.rend() - at) - 1;
}

}  // namespace

FieldJson records_json(std::vector<RecordMember> members, std::size_t rest,
                       std::vector<std::string_view> notes) {
  return {JsonForm::records, {std::move(members), rest, std::move(notes)}};
}

bool is_plain_number(std::string_view text) {
  // 18 digits stay below 2^63, which every JSON reader holds as an integer.
  constexpr std::size_t most_digits = 18;
  if (text.empty() || text.size() > most_digits) return false;
  // "0" itself passes, but "007" does not, as a number would lose its zeros.
  if (text.size() > 1 && text.front() == '0') return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::vector<std::string>> split_record(const RecordShape& shape,
                                                     std::string_view line) {
  const std::size_t count = shape.members.size();
  // This also keeps count - 1 below from wrapping and members[shape.rest] within the vector.
  if (count == 0 || shape.rest >= count) return std::nullopt;
  for (const std::string_view note : shape.notes) {
    if (trim_blanks(line).starts_with(note)) return std::nullopt;
  }
  std::string_view text = trim_blanks(line);
  std::vector<std::string> members(count);
  // The one-word members in front of the rest, then those behind it, off the line's ends.
  for (std::size_t k = 0; k < shape.rest; ++k) {
    const std::size_t blank = first_blank(text);
    if (blank == std::string_view::npos) return std::nullopt;
    members[k] = text.substr(0, blank);
    text = trim_blanks(text.substr(blank));
  }
  // With three members and rest 1, "F1  Key 1  12" has given "F1" in front; "12" comes off the end
  // here and "Key 1" remains.
  for (std::size_t k = count - 1; k > shape.rest; --k) {
    const std::size_t blank = last_blank(text);
    if (blank == std::string_view::npos) return std::nullopt;
    members[k] = text.substr(blank + 1);
    text = trim_blanks(text.substr(0, blank));
  }
  // The text is trimmed after each cut, so it is empty here only for a blank line whose sole
  // member is the rest.
  if (text.empty()) return std::nullopt;
  members[shape.rest] = text;
  for (std::size_t k = 0; k < count; ++k) {
    if (shape.members[k].number && !is_plain_number(members[k])) return std::nullopt;
  }
  return members;
}

std::string joined_record(const RecordShape& shape, std::span<const std::string> members) {
  std::string line;
  for (std::size_t k = 0; k < members.size(); ++k) {
    const int width = k < shape.members.size() ? shape.members[k].width : 0;
    const auto columns = static_cast<std::size_t>(width < 0 ? -width : width);
    if (k != 0 && !line.ends_with(' ')) line += ' ';
    // Right-aligned: "12" in a width of -5 gets three blanks in front, besides the separating one.
    if (width < 0 && members[k].size() < columns) line.append(columns - members[k].size(), ' ');
    line += members[k];
    if (width > 0 && k + 1 < members.size()) {
      // A positive width is counted from the start of the line, not of the member; a text that
      // reaches it still gets one blank. The last member gets no padding, so none trails.
      line.resize(std::max(line.size() + 1, columns), ' ');
    }
  }
  return line;
}

}  // namespace qv
