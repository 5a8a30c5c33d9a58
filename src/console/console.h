#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "platform/device/console_device.h"
#include "platform/device/key_codes.h"
#include "platform/os/pause.h"
#include "platform/terminal/display_memory.h"

namespace qv {

inline constexpr std::uint8_t BEL = 0x07;
inline constexpr std::uint8_t ESC = 0x1B;

// Line input: the caller sets the capacity; count and characters are filled in. When input ends
// with RETURN a CR follows the characters; when it ends at the capacity nothing does.
struct LineBuffer {
  std::uint8_t capacity = 20;
  std::uint8_t count = 0;
  std::array<std::uint8_t, 256> chars{};
  std::string_view text() const { return {reinterpret_cast<const char*>(chars.data()), count}; }
};

// A key read for a purpose: ok with a value (an entry index, a digit), or not ok with the key.
struct KeyResult {
  bool ok = false;
  std::uint8_t value = 0;
};

using MenuHandler = std::function<void()>;

// The console as every screen of the system uses it: the protocol, the keyboard with its break
// flag, and the menu engine. Owns `ctrl_c_pending`.
class Console {
 public:
  Console(ConsoleDevice& device, DisplayMemory& display, Pauser& pauser)
      : device_(device), display_(display), pauser_(pauser) {}

  // --- the break flag and the break handler
  std::uint8_t ctrl_c_pending = 0;
  // Until the handler is installed a Ctrl-C is the host's: it ends the program.
  void install_break_handler() { handler_installed_ = true; }
  bool break_handler_installed() const { return handler_installed_; }
  void break_handler() { ctrl_c_pending = 1; }
  // Set once the keyboard has nothing more to give; every later read is a cancel.
  bool input_ended() const { return input_ended_; }

  // --- output
  void put_char(std::uint8_t c) { device_.put_byte(c); }
  void put_char_breakable(std::uint8_t c);
  // Writes a text up to its closing "$" (or its end, if it has none).
  void put_text(std::string_view text);
  void put_bytes(std::span<const std::uint8_t> bytes);
  void clear_screen();
  void move_cursor(int row, int column);
  void new_line();
  void reverse_on();
  void reverse_off();
  void console_enter();
  void console_leave();
  void ring_bell();
  // Writes through the first LF; returns the rest.
  std::string_view put_line_text(std::string_view text);
  static std::string_view skip_line_text(std::string_view text);
  void write_video_control();
  void show_error_line(std::string_view message);
  void pause_briefly() { pauser_.pause_briefly(); }
  void flush_output() { device_.flush_output(); }

  // --- input
  std::uint8_t read_key();
  bool key_waiting();
  void flush_keys();
  std::uint8_t wait_key();
  bool ask_yes();
  KeyResult read_digit_key();
  KeyResult read_menu_key(int entry_count);
  bool read_line(LineBuffer& buffer);
  void run_menu(std::string_view text, std::span<const MenuHandler> handlers);

  // A key read straight from the keyboard as the direct console input does it: a Ctrl-C is no
  // key and the wait goes on. Nothing once the keyboard has nothing more to give.
  std::optional<std::uint8_t> read_direct_key();

  // The drive prompt's read, made before the break handler exists: a key, or the program's end
  // (a Ctrl-C or the end of input).
  InputEvent read_key_unhandled();

  DisplayMemory& display() { return display_; }
  ConsoleDevice& device() { return device_; }

 private:
  void take(const InputEvent& event);
  void poll_once();

  ConsoleDevice& device_;
  DisplayMemory& display_;
  Pauser& pauser_;
  std::optional<std::uint8_t> lookahead_;
  bool handler_installed_ = false;
  bool input_ended_ = false;
  bool unhandled_break_ = false;
};

// Character tests.
constexpr std::uint8_t upper_case(std::uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c & 0xDF) : c;
}
constexpr bool is_digit(std::uint8_t c) {
  return c >= '0' && c <= '9';
}
constexpr bool is_lower(std::uint8_t c) {
  return c >= 'a' && c <= 'z';
}

}  // namespace qv
