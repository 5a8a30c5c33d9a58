#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// How --dump=json types a field's value, and so what JSON value --apply takes for it. It is
// the field's own, not read off a value, so that a field has one JSON type in every file; a
// value its words give otherwise ("Off" for a line turned off, "05 Hex" for a byte no toggle
// writes) is the one string the type allows besides.
enum class JsonForm : std::uint8_t {
  string,   // a string
  number,   // a number where the value is decimal digits, else its words as a string
  on_off,   // true for On, false for Off, else its words as a string
  lines,    // an array of the value's lines, however few (a glyph's rows, a macro's lines)
  records,  // an array of a member object for each line that reads as a record, the others
            // (a note such as "Bytes After The Keys: 00 41") as their strings
};

struct RecordMember {
  std::string_view name;
  bool number = false;  // a JSON number, where its text is decimal digits
  // The columns the dump gives it, so that a record given back as it was dumped is the very
  // line of the dump: padded with blanks behind it to `width` (a blank at least before the next
  // member), or right-aligned in -width; 0 for neither.
  int width = 0;
};

// A record line is words between blanks: each member but one is one word, and the member
// `rest` takes what lies between those before it and those after it, blanks and all (a key's
// name such as "Key 1", a command's name). A line that starts with a note's words is no record.
struct RecordShape {
  std::vector<RecordMember> members;
  std::size_t rest = 0;
  std::vector<std::string_view> notes;
};

struct FieldJson {
  JsonForm form = JsonForm::string;
  RecordShape record{};
};

// What a list of such records declares: `{{"key"}, {"command", true}}, 0`.
FieldJson records_json(std::vector<RecordMember> members, std::size_t rest,
                       std::vector<std::string_view> notes = {});

// Decimal digits as a number would print them again: no zero in front, at most 18 digits.
bool is_plain_number(std::string_view text);

// The members' texts of a record line, or nothing where the line is no such record.
std::optional<std::vector<std::string>> split_record(const RecordShape& shape,
                                                     std::string_view line);
// The members' texts as a line the field reads back, in the members' columns, a blank at least
// between two.
std::string joined_record(const RecordShape& shape, std::span<const std::string> members);

}  // namespace qv
