/*
 * Opens a serial line, puts it into a raw 8-bit mode with the chosen speed and flow control, and
 * gives the old mode back at the end. A rate is first turned into a termios constant by a search
 * of the table. The open then builds the wanted mode from the one the line had, sets it through
 * ProcessTerminal, reads it back and compares the two. Only a line that passes becomes a
 * SerialLine, whose destructor restores the mode before it closes the descriptor.
 */
#include "platform/os/serial_line.h"

#include "platform/os/terminal_mode.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace qv {

namespace {

struct Rate {
  unsigned long bits;  // per second
  speed_t constant;
};

// The rates of POSIX, then those the host adds.
constexpr auto rates = std::to_array<Rate>({
    {50, B50},           {75, B75},     {110, B110},   {134, B134},     {150, B150},
    {200, B200},         {300, B300},   {600, B600},   {1200, B1200},   {1800, B1800},
    {2400, B2400},       {4800, B4800}, {9600, B9600}, {19200, B19200}, {38400, B38400},
#ifdef B57600
    {57600, B57600},
#endif
#ifdef B115200
    {115200, B115200},
#endif
#ifdef B230400
    {230400, B230400},
#endif
#ifdef B460800
    {460800, B460800},
#endif
#ifdef B500000
    {500000, B500000},
#endif
#ifdef B576000
    {576000, B576000},
#endif
#ifdef B921600
    {921600, B921600},
#endif
#ifdef B1000000
    {1000000, B1000000},
#endif
#ifdef B1152000
    {1152000, B1152000},
#endif
#ifdef B1500000
    {1500000, B1500000},
#endif
#ifdef B2000000
    {2000000, B2000000},
#endif
#ifdef B2500000
    {2500000, B2500000},
#endif
#ifdef B3000000
    {3000000, B3000000},
#endif
#ifdef B3500000
    {3500000, B3500000},
#endif
#ifdef B4000000
    {4000000, B4000000},
#endif
});

constexpr tcflag_t flow_input_flags = IXON | IXOFF | IXANY;
#ifdef CRTSCTS
constexpr tcflag_t flow_wire_flags = CRTSCTS;
#else
constexpr tcflag_t flow_wire_flags = 0;
#endif
// CSIZE is a mask of several bits, so it has to be cleared before CS8 is set; PARENB and CSTOPB
// stay clear, which means no parity and one stop bit.
constexpr tcflag_t character_flags = CSIZE | PARENB | CSTOPB;

constexpr cc_t xon_byte = 0x11;
constexpr cc_t xoff_byte = 0x13;

termios serial_line_mode(termios mode, speed_t speed, FlowControl flow) {
  cfmakeraw(&mode);
  mode.c_cflag &= ~(character_flags | flow_wire_flags);
  // A three-wire cable carries no carrier; without CLOCAL every read would wait for one.
  mode.c_cflag |= CS8 | CREAD | CLOCAL;
  // On Linux cfmakeraw clears only IXON of the flow flags; an IXOFF or IXANY from the old mode
  // would survive it. With all of them cleared, each case below only adds what it needs.
  mode.c_iflag &= ~(flow_input_flags | INPCK);
  switch (flow) {
    case FlowControl::xon:
      // Only XON starts the output again: a key typed meanwhile is a key.
      mode.c_iflag |= IXON | IXOFF;
      mode.c_cc[VSTART] = xon_byte;
      mode.c_cc[VSTOP] = xoff_byte;
      break;
    case FlowControl::rts:
      mode.c_cflag |= flow_wire_flags;
      break;
    case FlowControl::none:
      break;
  }
  // A blocking read returns as soon as one byte is there and has no timer, so a single key arrives
  // at once and a silent line does not end the read.
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  cfsetispeed(&mode, speed);
  cfsetospeed(&mode, speed);
  return mode;
}

// A driver accepts a mode when it takes any part of it; these are the parts that matter.
bool serial_line_took(const termios& asked, const termios& now) {
  return cfgetospeed(&now) == cfgetospeed(&asked) && cfgetispeed(&now) == cfgetispeed(&asked) &&
         (now.c_cflag & (character_flags | flow_wire_flags)) ==
             (asked.c_cflag & (character_flags | flow_wire_flags)) &&
         (now.c_iflag & flow_input_flags) == (asked.c_iflag & flow_input_flags);
}

}  // namespace

std::optional<speed_t> baud_constant(unsigned long rate) {
  // Only an exact match counts: 9600 gives B9600, 9601 gives nothing.
  for (const auto& [bits, constant] : rates) {
    if (bits == rate) return constant;
  }
  return std::nullopt;
}

std::string known_baud_rates() {
  std::string list;
  for (const auto& [bits, constant] : rates) {
    if (!list.empty()) list += ' ';
    list += std::to_string(bits);
  }
  return list;
}

std::unique_ptr<SerialLine> SerialLine::open(const std::filesystem::path& path, speed_t speed,
                                             FlowControl flow, std::string& error) {
  // Without O_NONBLOCK the open of a modem line waits for a carrier a terminal may never raise.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  termios before{};
  if (::isatty(fd) == 0 || ::tcgetattr(fd, &before) != 0) {
    ::close(fd);
    error = "it is no terminal (a serial line such as /dev/ttyS0 or /dev/ttyUSB0 is one)";
    return nullptr;
  }
  // The flag was needed for the open alone; left on, a read with no byte waiting would fail with
  // EAGAIN instead of blocking.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    // The reason is taken before the close, which may change errno.
    error = std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  const termios wanted = serial_line_mode(before, speed, flow);
  termios now{};
  if (!ProcessTerminal::enter_line(fd, wanted) || ::tcgetattr(fd, &now) != 0 ||
      !serial_line_took(wanted, now)) {
    // The line may already be in the new mode when the comparison fails, so the old one is put
    // back while the descriptor is still open.
    ProcessTerminal::restore();
    ::close(fd);
    error =
        "the line does not take this rate with 8 bits, no parity, one stop bit and this flow "
        "control";
    return nullptr;
  }
  // The constructor is private, so make_unique could not call it.
  return std::unique_ptr<SerialLine>(new SerialLine(fd));
}

SerialLine::~SerialLine() {
  ProcessTerminal::restore();
  ::close(fd_);
}

}  // namespace qv
