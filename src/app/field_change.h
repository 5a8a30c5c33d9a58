#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qv {

// What a diff says of one field: the value it had and the one it has now, or for a value of
// several lines the records changed, each hunk with the records around it that place it.
struct ChangedRecord {
  char sign = ' ';  // ' ' a record kept around the change, '-' one removed, '+' one added
  std::string text;
};
struct RecordHunk {
  int line = 0;  // the line of its "@@" in the diff
  // Where the hunk stood in the list the diff was made from and in the one it was made to,
  // from 0, when the "@@" line gives it.
  std::optional<std::size_t> left_start;
  std::optional<std::size_t> right_start;
  std::vector<ChangedRecord> records;
};
struct FieldChange {
  bool records = false;  // the hunks, or else the values from and to
  std::string from;
  std::string to;
  std::vector<RecordHunk> hunks;
};

// Why a change cannot be carried onto a value: the diff's line and what was expected there.
struct ChangeRefusal {
  int line = 0;
  std::string expected;
};

// The value a field holding `shown` takes from the change: the diff's new value where it holds
// the old one, what it holds where it holds the new one already. `field` names the field in a
// refusal, and `line` is the diff's line of a change of one line.
std::variant<std::string, ChangeRefusal> changed_value(const FieldChange& change,
                                                       std::string_view shown,
                                                       std::string_view field, int line);

}  // namespace qv
