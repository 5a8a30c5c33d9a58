#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "counting_sink.h"
#include "editors/editor_list.h"
#include "platform/device/host_console.h"
#include "platform/device/key_feed.h"
#include "platform/os/pause.h"
#include "platform/terminal/ram_font.h"
#include "platform/terminal/terminal_painter.h"
#include "shell/program.h"
#include "shell/session.h"
#include "support/scenario.h"

namespace qv {
namespace {

TerminfoCaps xterm_caps() {
  CapabilityTable table;
  table.known = false;
  return TerminfoCaps(table);
}

// Through the main menu and several editors: the flag pages with a few flags changed, the
// colours, the display-format menu, the disk parameters, invalid keys and their error line, and
// out with the question about unsaved changes.
std::vector<InputEvent> session_keys() {
  std::vector<InputEvent> keys = {InputEvent::key(key::ret)};
  const auto press = [&keys](std::uint8_t code) { keys.push_back(InputEvent::key(code)); };
  for (int round = 0; round < 3; ++round) {
    press(key::f(0));
    press(key::f(0));
    press(key::f(1));
    press(key::f(3));
    for (int page = 0; page < 5; ++page) {
      press(key::f(page));
      press(key::ret);
    }
    press(key::ret);
    press(key::ret);
    for (const int entry : {1, 2, 6, 11}) {
      press(key::f(entry));
      press('x');
      press(key::ret);
    }
    press('x');
  }
  press(key::ret);
  press('y');
  return keys;
}

struct SessionBytes {
  std::uint64_t program = 0;
  std::uint64_t host = 0;
};

SessionBytes painted_session(test::Scenario& scenario, bool utf8) {
  const TerminfoCaps caps = xterm_caps();
  CountingSink sink;
  DisplayMemory display;
  PainterOptions options;
  options.utf8 = utf8;
  TerminalPainter painter(sink, caps, display, options);
  QueuedFeed keys(session_keys());
  HostConsole device(painter, keys);
  NoPause pauser;
  Console console(device, display, pauser);
  Session session(console, scenario.files());
  run_program(session, editor_list());
  return {painter.program_bytes(), painter.host_bytes()};
}

// Bytes sent to an xterm for a whole session against the program's own H19 stream; the goal is
// a ratio of at most 1. The time is the session's, from the drive prompt to the end: the folder
// and its QV.EXE are made outside it.
void BM_PainterSessionBytes(benchmark::State& state) {
  SessionBytes bytes;
  for (auto _ : state) {
    state.PauseTiming();
    auto scenario = std::make_unique<test::Scenario>();
    state.ResumeTiming();
    bytes = painted_session(*scenario, state.range(0) != 0);
    benchmark::DoNotOptimize(bytes);
    state.PauseTiming();
    scenario.reset();
    state.ResumeTiming();
  }
  state.counters["keys"] = static_cast<double>(session_keys().size());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(session_keys().size()));
  state.counters["program_bytes"] = static_cast<double>(bytes.program);
  state.counters["host_bytes"] = static_cast<double>(bytes.host);
  state.counters["host_per_program"] =
      bytes.program == 0 ? 0.0
                         : static_cast<double>(bytes.host) / static_cast<double>(bytes.program);
  if (bytes.host > bytes.program)
    state.SkipWithError("the host got more bytes than the program sent");
}
BENCHMARK(BM_PainterSessionBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::string full_screen(char first) {
  std::string bytes =
      "\x1b"
      "E";
  for (int row = 0; row < 24; ++row) {
    for (int column = 0; column < 79; ++column) {
      bytes += static_cast<char>(' ' + 1 + (first + row + column) % 94);
    }
    if (row < 23) bytes += "\r\n";
  }
  return bytes;
}

// Painting a screen on which every cell changed.
void BM_PainterFullScreenChange(benchmark::State& state) {
  const TerminfoCaps caps = xterm_caps();
  CountingSink sink;
  DisplayMemory display;
  TerminalPainter painter(sink, caps, display);
  const auto feed = [&painter](const std::string& bytes) {
    for (const char c : bytes) painter.put_byte(static_cast<std::uint8_t>(c));
  };
  feed("\x1by?");
  const std::string screens[2] = {full_screen('a'), full_screen('b')};
  int which = 0;
  for (auto _ : state) {
    feed(screens[which]);
    painter.flush();
    which ^= 1;
  }
  state.counters["host_bytes_per_paint"] =
      benchmark::Counter(static_cast<double>(sink.bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PainterFullScreenChange);

// The font table's 256 glyphs coming and going as sixel pictures (10 x 20 pixel cells).
void BM_PainterFontTableSixel(benchmark::State& state) {
  const TerminfoCaps caps = xterm_caps();
  CountingSink sink;
  DisplayMemory display;
  PainterOptions options;
  options.sixel = true;
  TerminalPainter painter(sink, caps, display, options);
  for (const char c : std::string("\x1by?")) painter.put_byte(static_cast<std::uint8_t>(c));
  display.write_port(DisplayMemory::video_control_port, DisplayMemory::video_control_value);
  for (auto _ : state) {
    // Cleared, shown, then drawn again.
    for (const char c : std::string("\x1b"
                                    "E"))
      painter.put_byte(static_cast<std::uint8_t>(c));
    painter.flush();
    for (int code = 0; code < 256; ++code) {
      const Glyph& glyph = ram_font_glyph(static_cast<std::uint8_t>(0x20 + code % 95));
      const int line = 2 * (code / 32);
      const int column = 2 * (code % 32);
      for (const std::uint16_t segment : {0xE000, 0xD000, 0xC000}) {
        for (std::size_t scan = 0; scan < glyph.size(); ++scan) {
          display.write(segment, static_cast<std::uint16_t>(line * 0x800 + scan * 0x80 + column),
                        glyph[scan]);
        }
      }
    }
    painter.flush();
  }
  state.counters["host_bytes_per_paint"] =
      benchmark::Counter(static_cast<double>(sink.bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PainterFontTableSixel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
