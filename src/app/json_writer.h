#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Writes a JSON document straight onto the end of a text, byte for byte as the JSON library's
// own dump gives the same document: indented two blanks a level with ": " after a name, or on
// one line with no blank at all; an empty object or array as "{}" or "[]". A dump of many files
// builds no document for each, only this text, whose room serves the next file.
class JsonWriter {
 public:
  JsonWriter(std::string& out, bool one_line) : out_(out), one_line_(one_line) {}

  // An object or an array, as the value where the writer stands; its members or elements follow
  // until it is closed.
  void open_object() { open('{'); }
  void close_object() { close('}'); }
  void open_array() { open('['); }
  void close_array() { close(']'); }

  // The name of an object's member; its value is what is written next.
  void name(std::string_view member);

  void string(std::string_view text);
  void number(std::uint64_t number);
  void boolean(bool value);

 private:
  // Where a value starts: behind a name, or as the next element of an array on a line of its
  // own.
  void value_place();
  // The comma and the line end behind the member or element before, and the indentation.
  void next_place();
  // A line end, behind a comma where `comma` is 1, and `blanks` blanks.
  void line_end(std::size_t comma, std::size_t blanks);
  void open(char bracket);
  void close(char bracket);

  std::string& out_;
  bool one_line_;
  bool after_name_ = false;
  std::vector<bool> empty_;  // for each container open, innermost last: nothing in it yet
};

// A JSON string of any bytes: the quotes, the backslash and the control bytes escaped; a byte
// that is no part of UTF-8 as U+FFFD, so that the text stays JSON (a sequence cut short or gone
// wrong is one U+FFFD, and the byte that broke it is read again for what it starts).
void append_json_string(std::string& out, std::string_view text);

}  // namespace qv
