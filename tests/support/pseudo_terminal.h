#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace qv::test {

// A pseudo-terminal pair standing in for a serial line: the test holds the master side, as the
// terminal at the far end of the line would, and keeps the slave open too, to read the line's
// mode and so that the master reads no hang-up when the program closes its side.
class PseudoTerminal {
 public:
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool ok() const { return slave_ >= 0; }
  // The name a program opens the line by.
  const std::string& line_path() const { return slave_path_; }
  termios line_mode() const;

  // Types bytes at the far end.
  bool send(std::string_view bytes);
  // Reads what arrives until `text` is among what came (true), or `timeout_ms` passed (false).
  bool read_until(std::string_view text, int timeout_ms);
  // Reads what arrives for `ms` and gives it.
  std::string read_for(int ms);

  // Everything that arrived so far.
  std::string received;

 private:
  // Reads what arrives within `ms`; false when nothing did.
  bool read_some(int ms);

  int master_ = -1;
  int slave_ = -1;
  std::string slave_path_;
};

// Whether two modes of a terminal are the same in every part a program sets.
bool same_mode(const termios& a, const termios& b);

}  // namespace qv::test
