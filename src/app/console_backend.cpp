#include "app/console_backend.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "app/screenshot_target.h"
#include "console/key_name_table.h"
#include "platform/device/host_console.h"
#include "platform/os/ending_signal_watch.h"
#include "platform/os/stdin_feed.h"
#include "platform/os/terminal_mode.h"
#include "platform/terminal/colour_reply.h"
#include "platform/terminal/host_key_feed.h"
#include "platform/terminal/host_key_tables.h"
#include "platform/terminal/screen_recorder.h"
#include "platform/terminal/screenshot.h"
#include "platform/terminal/terminal_painter.h"
#include "platform/terminal/terminfo_caps.h"

namespace qv {

namespace {

// These defaults hold when the size cannot be read, for instance with output sent to a file. A
// pixel size of 0 means unknown.
struct WindowSize {
  int rows = 24;
  int columns = 80;
  int pixel_width = 0;
  int pixel_height = 0;
};

WindowSize window_size(int fd) {
  WindowSize size;
  winsize ws{};
  // A reply with zero rows or columns is dropped whole, so both stay above zero; the sixel cell
  // size is later found by dividing by them.
  if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    size.rows = ws.ws_row;
    size.columns = ws.ws_col;
    size.pixel_width = ws.ws_xpixel;
    size.pixel_height = ws.ws_ypixel;
  }
  return size;
}

bool locale_is_utf8() {
  // A program starts in the "C" locale, so without this call nl_langinfo would not report the
  // user's character set.
  std::setlocale(LC_CTYPE, "");
  const char* codeset = ::nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// A device reply to the primary device-attributes query lists 4 among its parameters when the
// terminal draws sixel pictures: ESC [ ? 62 ; 4 ; 22 c.
bool reply_says_sixel(const std::string& reply) {
  // The shortest reply that passes is ESC [ ? c, which has no parameters and so falls through the
  // loop to false.
  if (reply.size() < 4 || reply.compare(0, 3, "\x1b[?") != 0 || reply.back() != 'c') return false;
  std::size_t at = 3;
  while (at < reply.size() - 1) {
    const std::size_t end = reply.find_first_of(";c", at);
    // Whole parameters are compared, so 64 does not count as 4. In the example above, "62" spans
    // positions 3 to 4 and fails, then "4" at position 6 matches. The final 'c' guarantees that
    // `end` is found.
    if (reply.compare(at, end - at, "4") == 0) return true;
    at = end + 1;
  }
  return false;
}

// Short enough for tmux's status line, which shows 21 characters of it.
constexpr const char* window_title = "qvconfig - Alt-? keys";

// Terminals known to take a window title (OSC 2); others (the Linux console) may print it.
bool has_window_title(const std::string& term) {
  for (const char* prefix : {"xterm", "tmux", "screen", "rxvt", "foot", "alacritty", "kitty",
                             "wezterm", "konsole", "gnome", "vte", "mlterm", "putty", "contour"}) {
    // Matches at the start only, so xterm-256color counts as xterm.
    if (term.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

constexpr int max_numbered_screenshots = 999;

// The run's keys, with a look at the session each time before the program waits for one.
class HookedKeyFeed final : public KeyFeed {
 public:
  explicit HookedKeyFeed(KeyFeed& inner) : inner_(inner) {}
  std::optional<InputEvent> poll() override { return inner_.poll(); }
  InputEvent wait() override {
    if (before_wait) before_wait();
    return inner_.wait();
  }
  std::function<void()> before_wait;

 private:
  KeyFeed& inner_;
};

class Backend final : public ConsoleBackend {
 public:
  // `caps` is there when, and only when, `kind` translates.
  // A serial line (`line_fd` >= 0) comes with the raw kind, in its mode already.
  Backend(const CommandLine& line, DisplayMemory& display, std::unique_ptr<KeyFeed> script,
          const std::string& term, BackendKind kind, std::unique_ptr<TerminfoCaps> caps,
          int line_fd)
      : display_(display),
        screenshot_(line.screenshot),
        fd_output_(line_fd >= 0 ? line_fd : STDOUT_FILENO),
        caps_(std::move(caps)) {
    keys_ = std::move(script);
    if (line_fd >= 0) {
      if (!keys_) keys_ = std::make_unique<StdinFeed>(line_fd);
    } else if (!keys_) {
      ProcessTerminal::enter_raw(STDIN_FILENO);
    } else if (kind != BackendKind::raw) {
      ProcessTerminal::guard(STDIN_FILENO);
    }

    OutputSink* out = &fd_output_;
    if (kind == BackendKind::translating) {
      const WindowSize size = window_size(STDOUT_FILENO);
      PainterOptions options;
      options.rows = size.rows;
      options.columns = size.columns;
      options.utf8 = locale_is_utf8();
      if (has_window_title(term)) options.title = window_title;
      options.meta_sends_escape = term.rfind("xterm", 0) == 0;
      // Someone at the keyboard is told how to reach the keys a PC keyboard has not got.
      if (!keys_) options.hint = default_key_hint();
      painter_ = std::make_unique<TerminalPainter>(fd_output_, *caps_, display_, options);
      painter_->set_leave_hook(
          [](const std::string& s) { ProcessTerminal::set_leave_sequence(s); });
      out = painter_.get();
      if (!keys_) {
        auto feed = std::make_unique<HostKeyFeed>(
            STDIN_FILENO, pc_key_map([this](std::string_view name) { return caps_->own(name); }));
        feed->on_resize = [this] {
          const WindowSize now = window_size(STDOUT_FILENO);
          painter_->resize(now.rows, now.columns);
          fd_output_.flush();
        };
        feed->on_typed = [this] { painter_->drop_hint(); };
        feed->on_reply = [this](const std::string& reply) {
          if (const auto foreground = foreground_reply(reply)) {
            painter_->set_glyph_colour(*foreground);
            return;
          }
          if (!reply_says_sixel(reply)) return;
          const WindowSize now = window_size(STDOUT_FILENO);
          if (now.pixel_width > 0 && now.pixel_height > 0) {
            painter_->enable_sixel(now.pixel_width / now.columns, now.pixel_height / now.rows);
          } else {
            painter_->enable_sixel(10, 20);
          }
        };
        feed->on_key_map = [this](bool shown) {
          if (shown) {
            painter_->show_overlay(
                pc_key_map_screen([](std::uint8_t code) { return std::string(key_name(code)); }));
          } else {
            painter_->hide_overlay();
          }
          fd_output_.flush();
        };
        host_keys_ = feed.get();
        keys_ = std::move(feed);
        // Asks for the text colour, which glyph pictures take, and whether the terminal draws
        // sixel; the answers come with the keys.
        static constexpr char query[] = "\x1b[c";
        for (const std::string_view asked : {foreground_query, std::string_view(query)}) {
          for (const char c : asked) fd_output_.put_byte(static_cast<std::uint8_t>(c));
        }
      }
    } else if (kind == BackendKind::h19_terminal) {
      // Auto CR and LF and wrapping at the margin are set by switches inside the terminal; the
      // program's screens need all three off.
      for (const char c : std::string_view("\x1by8\x1by9\x1bw")) {
        fd_output_.put_byte(static_cast<std::uint8_t>(c));
      }
      if (!keys_) {
        auto feed = std::make_unique<HostKeyFeed>(STDIN_FILENO, h19_key_map());
        host_keys_ = feed.get();
        keys_ = std::move(feed);
      }
    } else if (!keys_) {
      auto feed = std::make_unique<StdinFeed>(STDIN_FILENO);
      stdin_keys_ = feed.get();
      keys_ = std::move(feed);
    }
    KeyFeed* keys = keys_.get();
    if (screenshot_) {
      recorder_ = std::make_unique<ScreenRecorder>(*out, display_);
      out = recorder_.get();
      recording_keys_ = std::make_unique<RecordingKeyFeed>(*keys_, *recorder_);
      keys = recording_keys_.get();
      // After the terminal's own handlers, which it replaces for these two signals.
      ending_ = std::make_unique<EndingSignalWatch>([this] {
        finish();
        if (shoot_) shoot_();
      });
      recording_keys_->watch(*ending_);
      if (host_keys_ != nullptr) {
        host_keys_->watch(*ending_);
        host_keys_->on_screenshot = [this] { take_numbered_screenshot(); };
      }
      if (stdin_keys_ != nullptr) stdin_keys_->watch(*ending_);
    }
    hooked_keys_ = std::make_unique<HookedKeyFeed>(*keys);
    device_ = std::make_unique<HostConsole>(*out, *hooked_keys_);
  }

  ConsoleDevice& device() override { return *device_; }

  void finish() override {
    device_->flush_output();
    fd_output_.flush();
    ProcessTerminal::restore();
  }

  bool write_screenshot() override {
    return screenshot_ && write_screenshot_png(recorder_->last_screen(), recorder_->last_display(),
                                               screenshot_->string());
  }
  // The screenshot key: the screen as it is now, under the first numbered name not taken, so that
  // no file is ever replaced by one (the executable, its backup, an earlier picture). A bell says
  // that none could be written.
  void take_numbered_screenshot() {
    for (int number = 1; number <= max_numbered_screenshots; ++number) {
      const auto name = numbered_screenshot(*screenshot_, number);
      std::error_code error;
      if (std::filesystem::symlink_status(name, error).type() !=
          std::filesystem::file_type::not_found) {
        continue;
      }
      if (!write_screenshot_png(recorder_->screen(), recorder_->display(), name.string())) break;
      return;
    }
    fd_output_.put_byte(0x07);
    fd_output_.flush();
  }

  void before_each_wait(std::function<void()> hook) override {
    hooked_keys_->before_wait = std::move(hook);
  }
  void set_title(const std::string& title) override {
    if (painter_) painter_->set_title(title.empty() ? std::string(window_title) : title);
  }

  void before_signal_end(std::function<void()> shoot) override { shoot_ = std::move(shoot); }
  int output_error() const override { return fd_output_.error(); }

 private:
  DisplayMemory& display_;
  std::optional<std::filesystem::path> screenshot_;
  ProcessTerminal::RestoreGuard terminal_restore_;
  FdOutput fd_output_;
  std::unique_ptr<TerminfoCaps> caps_;
  std::unique_ptr<TerminalPainter> painter_;
  std::unique_ptr<ScreenRecorder> recorder_;
  std::unique_ptr<KeyFeed> keys_;
  std::unique_ptr<RecordingKeyFeed> recording_keys_;
  std::unique_ptr<HookedKeyFeed> hooked_keys_;
  HostKeyFeed* host_keys_ = nullptr;
  StdinFeed* stdin_keys_ = nullptr;
  std::unique_ptr<EndingSignalWatch> ending_;
  std::function<void()> shoot_;
  std::unique_ptr<HostConsole> device_;
};

}  // namespace

bool names_an_h19(const std::vector<std::string>& names) {
  return std::ranges::any_of(names,
                             [](const std::string& name) { return name.starts_with("h19"); });
}

BackendKind choose_backend(TerminalChoice choice, bool output_is_terminal,
                           const std::vector<std::string>& names) {
  switch (choice) {
    case TerminalChoice::h19:
      return BackendKind::raw;
    case TerminalChoice::xterm:
      return BackendKind::translating;
    case TerminalChoice::automatic:
      break;
  }
  if (!output_is_terminal) return BackendKind::raw;
  return names_an_h19(names) ? BackendKind::h19_terminal : BackendKind::translating;
}

std::unique_ptr<ConsoleBackend> make_console_backend(const CommandLine& line,
                                                     DisplayMemory& display,
                                                     std::unique_ptr<KeyFeed> script, int line_fd,
                                                     std::string& error) {
  const char* term_env = std::getenv("TERM");
  const std::string term = term_env != nullptr ? term_env : "";
  const bool output_is_terminal = ::isatty(STDOUT_FILENO) != 0;
  // Read before the terminal is touched, so that a failure leaves it as it was; the entry's names
  // tell an H19, and without the library only TERM itself can. TERM and standard output tell of
  // the terminal the program was started from, not the line's.
  std::string reason;
  std::optional<TerminfoCaps> found;
  if (line_fd < 0 && (line.terminal == TerminalChoice::xterm ||
                      (line.terminal == TerminalChoice::automatic && output_is_terminal))) {
    found = TerminfoCaps::from_terminfo(term.empty() ? "xterm" : term, reason);
  }
  const std::vector<std::string> names =
      found && found->known() ? found->names() : std::vector<std::string>{term};
  const BackendKind kind =
      line_fd >= 0 ? BackendKind::raw : choose_backend(line.terminal, output_is_terminal, names);
  std::unique_ptr<TerminfoCaps> caps;
  if (kind == BackendKind::translating) {
    if (!found) {
      error = "cannot translate for the terminal (TERM=" + term +
              ") without the terminal library: " + reason +
              "; --terminal=h19 sends the program's own stream and needs no library";
      return nullptr;
    }
    // xterm's strings stand in for an unknown name; a known entry without cursor addressing
    // (TERM=dumb) says the terminal has none, and the screens cannot be painted there.
    if (found->known() && !found->own("cup")) {
      error = "cannot paint the program's screens on the terminal (TERM=" + term +
              "): it has no cursor addressing; --terminal=h19 sends the program's own stream, "
              "for a pipe or an H19";
      return nullptr;
    }
    caps = std::make_unique<TerminfoCaps>(std::move(*found));
  }
  return std::make_unique<Backend>(line, display, std::move(script), term, kind, std::move(caps),
                                   line_fd);
}

}  // namespace qv
