#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/console_device.h"
#include "platform/terminal/display_memory.h"
#include "platform/terminal/virtual_terminal.h"

namespace qv::test {

// A console for tests: the program's output goes into a virtual H19 terminal (and is kept as a
// byte stream), and keys come from a script, each typed only when the program waits for one.
// Keys can also be typed ahead, as if the user had pressed them before the program looked.
class ScriptedDevice final : public ConsoleDevice {
 public:
  ScriptedDevice() : terminal_(&display_) {}

  // Keys typed when the program waits.
  ScriptedDevice& keys(std::string_view text);  // each character one key
  ScriptedDevice& key(std::uint8_t code);
  ScriptedDevice& keys(std::initializer_list<std::uint8_t> codes);
  ScriptedDevice& ctrl_c();
  // Keys already waiting at the next look at the keyboard.
  ScriptedDevice& type_ahead(std::uint8_t code);
  // A key typed when the program waits, with more typed ahead right behind it, as a fast typist
  // does: the program finds those already waiting after it has read the first.
  ScriptedDevice& key_then_ahead(std::uint8_t code, std::initializer_list<std::uint8_t> ahead);

  void put_byte(std::uint8_t byte) override;
  void put_bytes(std::span<const std::uint8_t> bytes) override;
  std::optional<InputEvent> poll_input() override;
  InputEvent wait_input() override;
  void flush_output() override {}

  VirtualTerminal& terminal() { return terminal_; }
  DisplayMemory& display() { return display_; }
  const std::vector<std::uint8_t>& output() const { return output_; }
  std::string output_text() const { return {output_.begin(), output_.end()}; }
  void clear_output() { output_.clear(); }
  std::size_t keys_left() const { return script_.size(); }
  // How often the program asked for input after the script had ended; a program that keeps
  // asking is stuck in a loop that ignores the end of input.
  int reads_after_end() const { return reads_after_end_; }

  // The screen as it was when the program asked for scripted key n (0 for the first); n equal to
  // the number of scripted keys gives the screen when the program found the script's end.
  const VirtualTerminal& screen_at_key(std::size_t n) const;
  std::size_t screens_kept() const { return screens_.size(); }
  // Long benchmark scripts need not keep a screen per key.
  void keep_screens(bool keep) { keep_screens_ = keep; }
  // Runs that look at no screen (fuzzing) need not paint the terminal or keep the bytes.
  void discard_output(bool discard) { discard_output_ = discard; }
  // Once the script has run out, each wait for a key asks this instead; it may look at the
  // screen and at the program's state to choose, and ends the input by giving the end.
  void continue_with(std::function<InputEvent()> source) { source_ = std::move(source); }
  // The display planes as they were when the program asked for scripted key n, kept only once
  // asked for (each copy is large).
  void keep_displays(bool keep) { keep_displays_ = keep; }
  const DisplayMemory& display_at_key(std::size_t n) const;

 private:
  DisplayMemory display_;
  VirtualTerminal terminal_;
  struct Step {
    InputEvent event;
    std::vector<std::uint8_t> ahead;
  };
  std::deque<Step> script_;
  std::deque<InputEvent> ahead_;
  std::vector<std::uint8_t> output_;
  int reads_after_end_ = 0;
  bool keep_screens_ = true;
  std::function<InputEvent()> source_;
  bool discard_output_ = false;
  bool keep_displays_ = false;
  std::vector<VirtualTerminal> screens_;
  std::vector<DisplayMemory> displays_;
};

}  // namespace qv::test
