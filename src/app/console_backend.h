#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/device/console_device.h"
#include "platform/device/key_feed.h"
#include "platform/device/output_sink.h"
#include "platform/terminal/display_memory.h"

namespace qv {

// How the program's console meets the host: the raw H19 byte stream, an H19 terminal's own
// keyboard, or the translation for xterm-like terminals.
enum class BackendKind { raw, h19_terminal, translating };

// Which backend the command line and the host ask for: --terminal=auto translates when standard
// output is a terminal (passing through unchanged when the terminal is an H19), and passes the
// raw stream when it is not. `names` are the names of TERM's terminfo entry, or TERM itself
// when the database has none.
BackendKind choose_backend(TerminalChoice choice, bool output_is_terminal,
                           const std::vector<std::string>& names);
// An H19, or one of its modes, by one of the names of its terminfo entry: the entry lists all
// the names it is known by, so none needs listing here.
bool names_an_h19(const std::vector<std::string>& names);

// The console of one run: its device, and everything that must be given back at the end.
class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;
  virtual ConsoleDevice& device() = 0;
  // Gives the host terminal back.
  virtual void finish() = 0;
  // Writes the last screen to the screenshot the command line asked for; false when it was not
  // written. Only after finish.
  virtual bool write_screenshot() = 0;
  // With a screenshot asked for, what a SIGTERM or SIGHUP does before it ends the run, once the
  // terminal is given back: write the screenshot of the screen that was up.
  virtual void before_signal_end(std::function<void()> shoot) = 0;
  // Runs each time the program is about to wait for a key, before it waits.
  virtual void before_each_wait(std::function<void()> hook) = 0;
  // The window title from now on, on terminals that take titles; nothing elsewhere. Empty gives
  // the program's usual title back.
  virtual void set_title(const std::string& title) = 0;
  // The errno value of the first write of the screen to standard output that failed, or 0.
  virtual int output_error() const = 0;
};

// Keys come from the script when one is given, else from standard input. Null, with the reason
// in `error`, when the host terminal is to be translated and its capabilities cannot be read.
// With a serial line's descriptor (`line_fd`, else -1) the raw stream goes out on the line and
// its keys come in from it; the line's mode is its owner's.
std::unique_ptr<ConsoleBackend> make_console_backend(const CommandLine& line,
                                                     DisplayMemory& display,
                                                     std::unique_ptr<KeyFeed> script, int line_fd,
                                                     std::string& error);

}  // namespace qv
