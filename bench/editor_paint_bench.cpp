#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "console/console.h"
#include "counting_sink.h"
#include "editors/editor_list.h"
#include "platform/device/host_console.h"
#include "platform/device/key_codes.h"
#include "platform/device/key_feed.h"
#include "platform/os/pause.h"
#include "platform/terminal/terminal_painter.h"
#include "shell/program.h"
#include "shell/session.h"
#include "support/scenario.h"

// What the translating painter costs a key in each editor: the same keys run once straight into
// a sink and once through the painter (without and with sixel pictures), and the difference in
// CPU time, divided by the keys, is the painter's.
namespace qv {
namespace {

constexpr int kFontsEntry = 4;
constexpr int kPixelEditor = 11;  // not a menu entry: the font editor's pixel editor itself
constexpr std::size_t kKeys = 1000;

// Into the flags editor, a flag changed, and back to the main menu: with a change made the main
// menu asks before it lets the program end, and no key below says yes, so the session lasts.
std::vector<InputEvent> change_made() {
  std::vector<InputEvent> keys;
  for (const std::uint8_t k : {key::ret, key::f(0), key::f(0), key::f(9)}) {
    keys.push_back(InputEvent::key(k));
  }
  for (int i = 0; i < 6; ++i) keys.push_back(InputEvent::key(key::ret));
  return keys;
}

// Keys an editor answers to, drawn the same way on every run.
std::vector<InputEvent> random_keys(int entry) {
  const std::vector<std::uint8_t> pool = {
      key::f(0), key::f(1), key::f(2),  key::f(3), key::f(4), key::f(5), key::ret, key::ret,
      'n',       'n',       'A',        'a',       '0',       '5',       ' ',      key::del,
      key::ichr, key::left, key::right, key::up,   key::down, key::home};
  std::mt19937 random(static_cast<std::uint32_t>(1000 + entry));
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  std::vector<InputEvent> keys = change_made();
  keys.push_back(InputEvent::key(key::f(entry)));
  while (keys.size() < kKeys) keys.push_back(InputEvent::key(pool[pick(random)]));
  return keys;
}

// The font table, then the pixel editor on 'A', flipping a pixel at every other key.
std::vector<InputEvent> pixel_editor_keys() {
  std::vector<InputEvent> keys;
  for (const std::uint8_t k : {key::ret, key::f(kFontsEntry), key::f(0), key::ret,
                               key::f(kFontsEntry), key::f(1), std::uint8_t{'A'}}) {
    keys.push_back(InputEvent::key(k));
  }
  for (int i = 0; keys.size() < kKeys; ++i) {
    keys.push_back(InputEvent::key(i % 3 == 0 ? key::down : key::right));
    keys.push_back(InputEvent::key('x'));
  }
  return keys;
}

std::vector<InputEvent> keys_of(int entry) {
  return entry == kPixelEditor ? pixel_editor_keys() : random_keys(entry);
}

double cpu_seconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

enum class Mode { plain, painter, sixel };

// The keys as the program reads them, counted: a session may end before its script does.
class CountedFeed final : public KeyFeed {
 public:
  explicit CountedFeed(const std::vector<InputEvent>& keys) : keys_(keys) {}
  std::optional<InputEvent> poll() override { return keys_.poll(); }
  InputEvent wait() override {
    const InputEvent event = keys_.wait();
    if (event.kind == InputKind::Key) ++read;
    return event;
  }
  std::size_t read = 0;

 private:
  QueuedFeed keys_;
};

struct SessionCost {
  double seconds = 0;
  std::size_t keys = 0;
};

// One session's CPU time and the keys it read.
SessionCost session_cost(test::Scenario& scenario, const std::vector<InputEvent>& keys, Mode mode) {
  CountingSink sink;
  DisplayMemory display;
  PainterOptions options;
  options.utf8 = true;
  options.rows = 25;
  options.sixel = mode == Mode::sixel;
  const TerminfoCaps caps = [] {
    CapabilityTable table;
    table.known = false;
    return TerminfoCaps(table);
  }();
  TerminalPainter painter(sink, caps, display, options);
  OutputSink& out = mode == Mode::plain ? static_cast<OutputSink&>(sink) : painter;
  CountedFeed feed(keys);
  HostConsole device(out, feed);
  NoPause pauser;
  Console console(device, display, pauser);
  Session session(console, scenario.files());
  const double start = cpu_seconds();
  run_program(session, editor_list());
  return {cpu_seconds() - start, feed.read};
}

// Argument 0: the editor's main-menu entry (11: the pixel editor); argument 1: 1 for sixel.
void BM_PainterCostPerKey(benchmark::State& state) {
  const int entry = static_cast<int>(state.range(0));
  const Mode mode = state.range(1) != 0 ? Mode::sixel : Mode::painter;
  const std::vector<InputEvent> keys = keys_of(entry);
  double plain = 0;
  double painted = 0;
  std::size_t read = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scenario = std::make_unique<test::Scenario>();
    state.ResumeTiming();
    const SessionCost alone = session_cost(*scenario, keys, Mode::plain);
    plain += alone.seconds;
    read += alone.keys;
    state.PauseTiming();
    scenario = std::make_unique<test::Scenario>();
    state.ResumeTiming();
    painted += session_cost(*scenario, keys, mode).seconds;
    state.PauseTiming();
    scenario.reset();
    state.ResumeTiming();
  }
  const double per_key = read == 0 ? 0.0 : 1e6 / static_cast<double>(read);
  state.counters["painter_us_per_key"] = (painted - plain) * per_key;
  state.counters["program_us_per_key"] = plain * per_key;
  state.counters["keys_read"] = static_cast<double>(read) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PainterCostPerKey)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, kPixelEditor}, {0, 1}})
    ->ArgNames({"editor", "sixel"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
