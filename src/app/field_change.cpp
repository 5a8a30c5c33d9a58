#include "app/field_change.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "app/shown_text.h"
#include "text/blanks.h"
#include "text/value_lines.h"

namespace qv {

namespace {

using Records = std::vector<std::string>;

// The records of a hunk as they were (sign '-') or as they are (sign '+'), the kept ones in both.
Records hunk_side(const RecordHunk& hunk, char sign) {
  Records side;
  for (const ChangedRecord& record : hunk.records) {
    if (record.sign == ' ' || record.sign == sign) side.push_back(record.text);
  }
  return side;
}

// "\"a\", \"b\"", or "no record" for none.
std::string quoted_records(std::span<const std::string> records) {
  if (records.empty()) return "no record";
  std::string text;
  for (const std::string& record : records) {
    if (!text.empty()) text += ", ";
    text += shown_text(record, quoted_limit);
  }
  return text;
}

std::size_t distance(std::size_t a, std::size_t b) {
  return a > b ? a - b : b - a;
}

// Where in the list, from `floor` on, the records stand one after another nearest to
// `expected`, the earlier of two as near. Records of none stand anywhere: at `expected`.
std::optional<std::size_t> nearest_run(const Records& list, const Records& run, std::size_t floor,
                                       std::size_t expected) {
  if (run.empty()) return expected;
  std::optional<std::size_t> found;
  for (std::size_t at = floor; at + run.size() <= list.size(); ++at) {
    if (!std::equal(run.begin(), run.end(), list.begin() + static_cast<std::ptrdiff_t>(at))) {
      continue;
    }
    if (!found || distance(at, expected) < distance(*found, expected)) found = at;
  }
  return found;
}

std::variant<std::string, ChangeRefusal> changed_records(const FieldChange& change,
                                                         std::string_view shown,
                                                         std::string_view field) {
  Records list;
  for (const std::string_view line : value_lines(shown)) list.emplace_back(line);
  // Each hunk is looked for behind the one before, and where the hunks before were found
  // away from their places in the diff, this one is looked for as far away.
  std::size_t floor = 0;
  std::ptrdiff_t drift = 0;
  for (const RecordHunk& hunk : change.hunks) {
    const Records before = hunk_side(hunk, '-');
    const Records after = hunk_side(hunk, '+');
    std::size_t expected = floor;
    if (hunk.right_start) {
      const std::ptrdiff_t moved = static_cast<std::ptrdiff_t>(*hunk.right_start) + drift;
      expected = std::clamp(static_cast<std::size_t>(std::max<std::ptrdiff_t>(moved, 0)), floor,
                            list.size());
    }
    const auto old_at = nearest_run(list, before, floor, expected);
    // A change with no record left after it is carried where none of its old records stand.
    const auto new_at = after.empty() ? (old_at ? std::nullopt : std::optional(expected))
                                      : nearest_run(list, after, floor, expected);
    std::size_t placed = 0;
    // Old records that stand inside the new ones are a part of the change made, not a place to
    // make it again (a record added before the one that places it).
    const bool made =
        old_at && new_at && *new_at <= *old_at && *old_at + before.size() <= *new_at + after.size();
    if (old_at && !made) {
      const auto from = list.begin() + static_cast<std::ptrdiff_t>(*old_at);
      list.erase(from, from + static_cast<std::ptrdiff_t>(before.size()));
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(*old_at), after.begin(), after.end());
      placed = *old_at;
    } else if (new_at) {
      placed = *new_at;
    } else {
      // What stands where the old records were expected, as many of them as the list holds.
      const std::size_t held = std::min(before.size(), list.size());
      const std::size_t first = std::min(expected, list.size() - held);
      const std::span<const std::string> there(list.data() + first, held);
      std::string expectation(field);
      expectation += before.size() == 1 ? " holding the record " : " holding the records ";
      expectation += quoted_records(before);
      if (before.size() > 1) expectation += " one after another";
      expectation += ", or " + quoted_records(after) + " with the change made; there it holds ";
      expectation += quoted_records(there);
      return ChangeRefusal{hunk.line, expectation};
    }
    floor = placed + after.size();
    if (hunk.right_start) {
      drift = static_cast<std::ptrdiff_t>(placed) - static_cast<std::ptrdiff_t>(*hunk.right_start);
    }
  }
  return joined_lines(list);
}

}  // namespace

std::variant<std::string, ChangeRefusal> changed_value(const FieldChange& change,
                                                       std::string_view shown,
                                                       std::string_view field, int line) {
  if (change.records) return changed_records(change, shown, field);
  // A value of one line is read back without the blanks at its ends.
  const std::string_view held =
      shown.find('\n') == std::string_view::npos ? trim_blanks(shown) : shown;
  if (held == change.from || held == change.to) return change.to;
  return ChangeRefusal{line, std::string(field) + " holding " +
                                 shown_text(change.from, quoted_limit) + ", or " +
                                 shown_text(change.to, quoted_limit) +
                                 " with the change made, not " + shown_text(held, quoted_limit)};
}

}  // namespace qv
