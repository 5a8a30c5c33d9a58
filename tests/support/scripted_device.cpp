/*
 * Plays a scripted user at the console. wait_input takes keys typed ahead first, then the next
 * script step, then the optional source, and at last reports the end of input; poll_input sees
 * only the keys typed ahead. Output feeds the terminal, and wait_input copies that terminal before
 * it hands out a scripted key, which is what screen_at_key looks up.
 */
#include "support/scripted_device.h"

#include <cstdio>
#include <cstdlib>

namespace qv::test {

namespace {
// Far more than any script needs: past this the program under test is stuck.
constexpr int stuck_limit = 10000;
}  // namespace

ScriptedDevice& ScriptedDevice::keys(std::string_view text) {
  for (const char c : text) script_.push_back({InputEvent::key(static_cast<std::uint8_t>(c)), {}});
  return *this;
}

ScriptedDevice& ScriptedDevice::key(std::uint8_t code) {
  script_.push_back({InputEvent::key(code), {}});
  return *this;
}

ScriptedDevice& ScriptedDevice::keys(std::initializer_list<std::uint8_t> codes) {
  for (const std::uint8_t c : codes) key(c);
  return *this;
}

ScriptedDevice& ScriptedDevice::ctrl_c() {
  script_.push_back({InputEvent::brk(), {}});
  return *this;
}

// This is one step of the script, so it adds one to keys_left() and one kept screen however many
// keys follow behind it.
ScriptedDevice& ScriptedDevice::key_then_ahead(std::uint8_t code,
                                               std::initializer_list<std::uint8_t> ahead) {
  script_.push_back({InputEvent::key(code), std::vector<std::uint8_t>(ahead)});
  return *this;
}

ScriptedDevice& ScriptedDevice::type_ahead(std::uint8_t code) {
  ahead_.push_back(InputEvent::key(code));
  return *this;
}

const VirtualTerminal& ScriptedDevice::screen_at_key(std::size_t n) const {
  if (n >= screens_.size()) {
    std::fprintf(stderr, "ScriptedDevice: no screen kept for key %zu (%zu kept)\n", n,
                 screens_.size());
    std::abort();
  }
  return screens_[n];
}

const DisplayMemory& ScriptedDevice::display_at_key(std::size_t n) const {
  if (n >= displays_.size()) {
    std::fprintf(stderr, "ScriptedDevice: no display kept for key %zu (%zu kept)\n", n,
                 displays_.size());
    std::abort();
  }
  return displays_[n];
}

void ScriptedDevice::put_byte(std::uint8_t byte) {
  // Neither the byte stream nor the terminal sees discarded output, so screens kept meanwhile do
  // not change.
  if (discard_output_) return;
  output_.push_back(byte);
  terminal_.feed(byte);
}

void ScriptedDevice::put_bytes(std::span<const std::uint8_t> bytes) {
  if (discard_output_) return;
  output_.insert(output_.end(), bytes.begin(), bytes.end());
  terminal_.feed(bytes);
}

std::optional<InputEvent> ScriptedDevice::poll_input() {
  if (ahead_.empty()) return std::nullopt;
  const InputEvent event = ahead_.front();
  ahead_.pop_front();
  return event;
}

InputEvent ScriptedDevice::wait_input() {
  // Keys typed ahead keep no screen; otherwise the indexes of the kept screens would no longer
  // match the scripted keys.
  if (!ahead_.empty()) return *poll_input();
  // One screen is kept for each scripted key and one more when the script is first found empty:
  // three keys give screens 0 to 3. Displays are kept only along with screens.
  if (keep_screens_ && reads_after_end_ == 0) {
    screens_.push_back(terminal_);
    if (keep_displays_) displays_.push_back(display_);
  }
  if (script_.empty() && source_ && reads_after_end_ == 0) {
    const InputEvent event = source_();
    // An end from the source falls through to the count below, and from then on the source is not
    // asked again.
    if (event.kind != InputKind::End) return event;
  }
  if (script_.empty()) {
    // The end is reported 10000 times; the next wait aborts, so a stuck program cannot hang the
    // run.
    if (++reads_after_end_ > stuck_limit) {
      std::fputs("ScriptedDevice: the program keeps reading after the end of input\n", stderr);
      std::abort();
    }
    return InputEvent::end();
  }
  const Step step = script_.front();
  script_.pop_front();
  // The keys behind this one are queued only now, so poll_input cannot find them before it is
  // delivered.
  for (const std::uint8_t code : step.ahead) ahead_.push_back(InputEvent::key(code));
  return step.event;
}

}  // namespace qv::test
