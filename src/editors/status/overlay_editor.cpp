/*
 * Displays a status overlay on two screen lines and edits it in place, one key at a time. The text
 * is a fixed block of 100 bytes that ends at its first LF or, without one, at the end of the
 * block. Each key goes through act, which moves the cursor or alters the bytes; an alteration then
 * passes through changed, which redraws the text and the status line. RETURN finishes the edit and
 * Ctrl-C abandons it, but neither undoes anything, so the caller must work on a copy if it wants
 * to drop changes.
 */
#include "editors/status/overlay_editor.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "console/numbers.h"
#include "editors/status/status_table.h"
#include "editors/status/status_texts.h"

namespace qv::status {

namespace {

constexpr std::size_t first_line = 80;
constexpr int text_row = 10;
constexpr int status_row = 15;

// Redrawing writes over the old text without clearing the screen, so the remains of a longer line
// must be wiped with ESC K.
void erase_line_end(Console& console) {
  console.put_char(ESC);
  console.put_char('K');
}

// Holds the state of one edit. Outside a change in progress, length_ counts the characters before
// the LF and cursor_ is a position counted from 1, so the character under the cursor is
// text_[cursor_ - 1].
class OverlayEditor {
 public:
  OverlayEditor(Console& console, Configuration& config, std::span<std::uint8_t, 100> text)
      : console_(console), config_(config), text_(text) {
    // An overlay of 100 characters has no LF.
    length_ = static_cast<std::size_t>(std::find(text_.begin(), text_.end(), line_feed_byte) -
                                       text_.begin());
  }

  OverlayEdit run(std::uint8_t number) {
    console_.clear_screen();
    std::string title(editor_title);
    format_left_nul(number, field(title));
    console_.put_text(title);
    redraw();
    update_status();
    for (;;) {
      const std::uint8_t code = console_.wait_key();
      if (console_.ctrl_c_pending != 0) {
        // Cleared here so that the pending Ctrl-C ends this edit and is not seen again by later
        // code.
        console_.ctrl_c_pending = 0;
        return OverlayEdit::abandoned;
      }
      if (code == key::ret) return OverlayEdit::finished;
      act(code);
    }
  }

 private:
  static constexpr std::uint8_t line_feed_byte = 0x0A;

  void act(std::uint8_t code) {
    switch (code) {
      case key::right:
        // The cursor may stand one place behind the last character, where typing appends.
        if (cursor_ <= length_) {
          ++cursor_;
          update_status();
        } else {
          console_.ring_bell();
        }
        return;
      case key::left:
        if (cursor_ > 1) {
          --cursor_;
          update_status();
        } else {
          console_.ring_bell();
        }
        return;
      case key::home:
        cursor_ = 1;
        update_status();
        return;
      case key::s_home:
        cursor_ = length_ + 1;
        update_status();
        return;
      case key::ichr:
        // Keeps room for the moved LF: the copy below writes up to index length_ + 1, which must
        // stay inside the 100 bytes.
        if (length_ >= longest_typed_overlay) {
          console_.ring_bell();
          return;
        }
        // The characters from the cursor on and the LF move one place right.
        std::copy_backward(text_.begin() + static_cast<long>(cursor_ - 1),
                           text_.begin() + static_cast<long>(length_ + 1),
                           text_.begin() + static_cast<long>(length_ + 2));
        // The cursor stays on the new blank, so the next typed character replaces it.
        text_[cursor_ - 1] = ' ';
        ++length_;
        changed();
        return;
      case key::del:
        if (cursor_ == 1) {
          console_.ring_bell();
          return;
        }
        remove_before_cursor();
        changed();
        return;
      default:
        break;
    }
    if (code < 0x20 || code > 0x7E) {
      console_.ring_bell();
      update_status();
      return;
    }
    // Typing replaces the character under the cursor and makes the text longer only at its end;
    // room in the middle comes from the insert key.
    if (cursor_ <= length_) {
      text_[cursor_ - 1] = code;
    } else if (length_ >= longest_typed_overlay) {
      console_.ring_bell();
      return;
    } else {
      text_[length_] = code;
      text_[length_ + 1] = line_feed_byte;
      ++length_;
    }
    ++cursor_;
    changed();
  }

  // An overlay without an LF comes out of this one character shorter and with its LF.
  void remove_before_cursor() {
    // Takes the LF along when there is one. With "abc" and the cursor at 3, indexes 2 and 3 move
    // to 1 and 2, leaving "ac" and its LF. With 100 characters there is no LF to move, so the end
    // is held at 100.
    const std::size_t moved_end = std::min<std::size_t>(length_ + 1, text_.size());
    std::copy(text_.begin() + static_cast<long>(cursor_ - 1),
              text_.begin() + static_cast<long>(moved_end),
              text_.begin() + static_cast<long>(cursor_ - 2));
    --length_;
    text_[length_] = line_feed_byte;
    --cursor_;
  }

  void changed() {
    config_.config_modified = true;
    redraw();
    update_status();
  }

  void cursor_off() { console_.put_text("\x1bx5$"); }
  void cursor_on() { console_.put_text("\x1by5$"); }

  // Leaves the cursor hidden and away from its place, so update_status must follow.
  void redraw() {
    cursor_off();
    console_.move_cursor(text_row, 1);
    show_overlay(console_, text_);
  }

  void update_status() {
    cursor_off();
    console_.move_cursor(status_row, 1);
    std::string status(status_line);
    // Offsets come from the unfilled template, because filling the position would disturb the
    // search for the length field.
    const std::size_t position_at = field_offset(status_line, 0);
    const std::size_t length_at = field_offset(status_line, 1);
    format_left_nul(static_cast<std::uint16_t>(cursor_), status.data() + position_at);
    format_left_nul(static_cast<std::uint16_t>(length_), status.data() + length_at);
    console_.put_text(status);
    // The line gets shorter when a number loses a digit, as from 10 to 9.
    erase_line_end(console_);
    // Position 80 is the last column of the first line; 81 becomes column 1 of the next line and
    // 101, behind a full overlay, column 21.
    if (cursor_ <= first_line) {
      console_.move_cursor(text_row, static_cast<int>(cursor_));
    } else {
      console_.move_cursor(text_row + 1, static_cast<int>(cursor_ - first_line));
    }
    cursor_on();
  }

  Console& console_;
  Configuration& config_;
  std::span<std::uint8_t, 100> text_;
  std::size_t length_ = 0;  // characters before the LF, 100 when there is none
  std::size_t cursor_ = 1;  // 1 to length_ + 1
};

}  // namespace

void show_overlay(Console& console, std::span<const std::uint8_t, 100> overlay) {
  std::size_t i = 0;
  while (i < first_line && overlay[i] != 0x0A) console.put_char(overlay[i++]);
  // An LF among the first 80 characters leaves the second line empty, but it is still erased and
  // passed. Both paths thus end two lines further down. An LF right behind 80 characters takes the
  // other path and stops the second loop at once.
  if (i < first_line) {
    erase_line_end(console);
    console.new_line();
    erase_line_end(console);
    console.new_line();
    return;
  }
  console.new_line();
  while (i < overlay.size() && overlay[i] != 0x0A) console.put_char(overlay[i++]);
  if (i < overlay.size()) erase_line_end(console);
  console.new_line();
}

OverlayEdit edit_overlay(Console& console, Configuration& config,
                         std::span<std::uint8_t, 100> overlay, std::uint8_t number) {
  return OverlayEditor(console, config, overlay).run(number);
}

}  // namespace qv::status
