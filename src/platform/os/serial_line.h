#pragma once

#include <termios.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace qv {

// How a serial line holds back the side that sends too fast: the XON and XOFF bytes in the data
// (the terminal's own way; Ctrl-S and Ctrl-Q are then no keys), the RTS and CTS wires, or not at
// all.
enum class FlowControl { xon, rts, none };

// The termios constant of a rate in bits per second; none for a rate termios has no constant
// for.
std::optional<speed_t> baud_constant(unsigned long rate);
// The rates baud_constant takes, lowest first, separated by blanks.
std::string known_baud_rates();

// A serial line the run opened for its console: opened for reading and writing without becoming
// the process's controlling terminal and without waiting for a carrier, and put into the mode a
// terminal on it needs: raw (every byte as it came, Ctrl-C a byte, output unchanged), 8 bits, no
// parity, one stop bit, at one speed both ways, with its flow control. The mode it had is given
// back on every way out (ProcessTerminal), and when this ends, before the line is closed.
class SerialLine {
 public:
  // Null, with the reason in `error` and the line left as it was, when it cannot be opened, is
  // no terminal or does not take the mode.
  static std::unique_ptr<SerialLine> open(const std::filesystem::path& path, speed_t speed,
                                          FlowControl flow, std::string& error);
  ~SerialLine();
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;

  int fd() const { return fd_; }

 private:
  explicit SerialLine(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace qv
