/*
 * Reads keys and writes text through one device, keeping at most one key of look-ahead and turning
 * a break or the end of input into a cancel flag. Keys are taken in by the reads and also by
 * put_text and put_char_breakable, so a break typed during a long text is noticed while it is
 * being written. read_key answers 0 when it gives up because of the flag and leaves the flag set.
 * The readers built on it therefore clear the flag first, and read_line and read_menu_key turn a
 * cancel into a refused line or a RETURN, which makes run_menu return.
 */
#include "console/console.h"

#include <array>

#include "console/common_texts.h"

namespace qv {

// A key overwrites lookahead_, so callers pass one in only when the slot is empty or about to be
// cleared.
void Console::take(const InputEvent& event) {
  switch (event.kind) {
    case InputKind::Key:
      lookahead_ = event.code;
      break;
    case InputKind::Break:
      if (handler_installed_) {
        break_handler();
      } else {
        unhandled_break_ = true;
      }
      break;
    case InputKind::End:
      // With nothing more to read, every wait is a cancel, so every menu and prompt unwinds.
      input_ended_ = true;
      ctrl_c_pending = 1;
      break;
  }
}

void Console::poll_once() {
  // Stops at the first key and leaves later events on the device, so a break typed behind an
  // unread key is not seen until that key is consumed.
  while (!lookahead_) {
    const auto event = device_.poll_input();
    if (!event) return;
    take(*event);
    if (event->kind == InputKind::End) return;
  }
}

void Console::put_char_breakable(std::uint8_t c) {
  poll_once();
  device_.put_byte(c);
}

void Console::put_text(std::string_view text) {
  poll_once();
  const std::string_view run = text.substr(0, text.find('$'));
  device_.put_bytes({reinterpret_cast<const std::uint8_t*>(run.data()), run.size()});
}

void Console::put_bytes(std::span<const std::uint8_t> bytes) {
  device_.put_bytes(bytes);
}

void Console::clear_screen() {
  put_char(ESC);
  put_char('E');
}

void Console::move_cursor(int row, int column) {
  // Rows and columns count from 1: row 1, column 1 goes out as ESC Y 0x20 0x20, and row 24 as
  // 0x37.
  const std::array<std::uint8_t, 4> sequence = {ESC, 'Y', static_cast<std::uint8_t>(row + 0x1F),
                                                static_cast<std::uint8_t>(column + 0x1F)};
  device_.put_bytes(sequence);
}

void Console::new_line() {
  put_char('\r');
  put_char('\n');
}

void Console::reverse_on() {
  put_text("\x1bp$");
}
void Console::reverse_off() {
  put_text("\x1bq$");
}
void Console::console_enter() {
  put_text("\x1by?$");
}
void Console::console_leave() {
  put_text("\x1bx?$");
}
void Console::ring_bell() {
  put_char_breakable(BEL);
}

std::string_view Console::put_line_text(std::string_view text) {
  const auto lf = text.find('\n');
  const std::size_t length = lf == std::string_view::npos ? text.size() : lf + 1;
  device_.put_bytes({reinterpret_cast<const std::uint8_t*>(text.data()), length});
  return text.substr(length);
}

std::string_view Console::skip_line_text(std::string_view text) {
  const auto lf = text.find('\n');
  return lf == std::string_view::npos ? std::string_view{} : text.substr(lf + 1);
}

void Console::write_video_control() {
  display_.write_port(DisplayMemory::video_control_port, DisplayMemory::video_control_value);
}

void Console::show_error_line(std::string_view message) {
  ring_bell();
  clear_screen();
  reverse_on();
  put_text(message);
  reverse_off();
  new_line();
}

bool Console::key_waiting() {
  poll_once();
  return lookahead_.has_value();
}

std::uint8_t Console::read_key() {
  for (;;) {
    if (key_waiting()) {
      const std::uint8_t code = *lookahead_;
      lookahead_.reset();
      return code;
    }
    // Looked at only once no key is waiting, so a key already typed wins over the cancel. The flag
    // stays set, which lets a caller tell this 0 from a key whose code is 0.
    if (ctrl_c_pending != 0) {
      flush_keys();
      return 0;
    }
    take(device_.wait_input());
  }
}

void Console::flush_keys() {
  lookahead_.reset();
  while (const auto event = device_.poll_input()) {
    // Keys are dropped, but a break or the end of input must still reach take to be recorded.
    take(*event);
    lookahead_.reset();
    if (event->kind == InputKind::End) break;
  }
}

std::uint8_t Console::wait_key() {
  ctrl_c_pending = 0;
  return read_key();
}

bool Console::ask_yes() {
  ctrl_c_pending = 0;
  // Clearing bit 5 folds "y" (0x79) onto "Y" (0x59). A cancelled read gives 0 and so counts as no.
  return (read_key() & 0xDF) == 0x59;
}

KeyResult Console::read_digit_key() {
  ctrl_c_pending = 0;
  const std::uint8_t code = read_key();
  if (is_digit(code)) return {true, static_cast<std::uint8_t>(code - '0')};
  return {false, code};
}

KeyResult Console::read_menu_key(int entry_count) {
  ctrl_c_pending = 0;
  const std::uint8_t code = read_key();
  // A cancel is reported as RETURN, the key that leaves a menu. A key typed just behind the break
  // is dropped with it.
  if (ctrl_c_pending != 0) {
    ctrl_c_pending = 0;
    return {false, key::ret};
  }
  if (code >= key::f0 && code < key::f0 + entry_count) {
    return {true, static_cast<std::uint8_t>(code - key::f0)};
  }
  return {false, code};
}

bool Console::read_line(LineBuffer& buffer) {
  ctrl_c_pending = 0;
  buffer.count = 0;
  const std::size_t capacity = std::min<std::size_t>(buffer.capacity, buffer.chars.size() - 1);
  for (;;) {
    std::uint8_t code = read_key();
    // Keypad codes become plain characters first, so the range test below accepts them: keypad_0 +
    // 5 is stored as "5".
    if (code == key::keypad_minus) {
      code = '-';
    } else if (code == key::keypad_point || code == 0xAF) {
      code = '.';
    } else if (code >= key::keypad_0 && code <= key::keypad_0 + 9) {
      code = static_cast<std::uint8_t>('0' + (code - key::keypad_0));
    }
    if (ctrl_c_pending != 0) {
      ctrl_c_pending = 0;
      return false;
    }
    if (code == key::del) {
      if (buffer.count == 0) {
        ring_bell();
      } else {
        --buffer.count;
        put_char_breakable('\b');
        put_char_breakable(' ');
        put_char_breakable('\b');
      }
      // The echo polls the keyboard and may have taken in a break, which cancels the line here.
      if (ctrl_c_pending != 0) {
        ctrl_c_pending = 0;
        return false;
      }
      continue;
    }
    if (code == key::ret) {
      buffer.chars[buffer.count] = '\r';
      return true;
    }
    if (code >= 0x20 && code <= 0x7E) {
      buffer.chars[buffer.count] = code;
      put_char_breakable(code);
      ++buffer.count;
      // With a capacity of 20, the 20th character ends the line without a RETURN.
      if (buffer.count >= capacity) return true;
      continue;
    }
    ring_bell();
  }
}

void Console::run_menu(std::string_view text, std::span<const MenuHandler> handlers) {
  clear_screen();
  for (;;) {
    put_text(text);
    const KeyResult choice = read_menu_key(static_cast<int>(handlers.size()));
    if (choice.ok && handlers[choice.value]) {
      handlers[choice.value]();
      continue;
    }
    // An entry with an empty handler falls through to the error line; testing ok keeps its index
    // from being taken for a key code.
    if (!choice.ok && choice.value == key::ret) {
      clear_screen();
      return;
    }
    show_error_line(invalid_key_message);
  }
}

std::optional<std::uint8_t> Console::read_direct_key() {
  for (;;) {
    ctrl_c_pending = 0;
    const std::uint8_t code = read_key();
    // Only 0 together with the flag is a cancel. A 0 without it is a real key, and another code
    // with it is a key typed after a break.
    if (ctrl_c_pending == 0 || code != 0) {
      ctrl_c_pending = 0;
      return code;
    }
    if (input_ended_) return std::nullopt;
  }
}

InputEvent Console::read_key_unhandled() {
  // A break seen while output looked at the keyboard counts as if typed now.
  if (unhandled_break_) {
    unhandled_break_ = false;
    return InputEvent::brk();
  }
  if (lookahead_) {
    const std::uint8_t code = *lookahead_;
    lookahead_.reset();
    return InputEvent::key(code);
  }
  const InputEvent event = device_.wait_input();
  // This event bypasses take, so the end is recorded here, and ctrl_c_pending is left alone.
  if (event.kind == InputKind::End) input_ended_ = true;
  return event;
}

}  // namespace qv
