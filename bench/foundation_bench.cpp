#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "image/area_table.h"
#include "support/delivered_areas.h"
#include "support/image_fixture.h"
#include "support/scenario.h"

namespace qv {
namespace {

// A generated executable whose region ends at the tail's end and whose size lets the write
// length follow a growth to the tail's capacity: the region can fill the whole tail.
demo::Options full_tail_options() {
  demo::Options options;
  options.edat_index = tail_length - edat::region - test::delivered_region_length;
  options.file_size = 181 * 512 + 96;
  return options;
}

// The worst case of the area operations: the region grown until it fills the tail but for the
// one byte inserted, and an insertion and removal at its very first byte, so every byte of the
// region moves twice. Beside it, as "memmove_ns", a plain memmove of the same bytes there and
// back, measured in the same run: the goal is at most twice that.
void BM_AreaInsertRemoveAtRegionStart(benchmark::State& state) {
  Configuration config = test::load_image(full_tail_options());
  const TargetAddr first = area_start(config.image, std::size_t{0});
  const std::size_t end = config.image.edat_field(edat::region) + region_length(config.image);
  const auto room = static_cast<std::uint16_t>(tail_capacity - end - 1);
  if (!insert_bytes(config, room, first)) {
    state.SkipWithError("the region could not be grown to fill the tail");
    return;
  }
  // A removal never shrinks the file, so the header's size words (bytes 2 to 5) are put back
  // after each pair to keep the insertion possible.
  const std::uint16_t last_page_bytes = config.image.header_word(2);
  const std::uint16_t pages = config.image.header_word(4);
  const std::uint16_t write_length = config.image.write_length;
  for (auto _ : state) {
    if (!insert_bytes(config, 1, first) || !remove_bytes(config, 1, first)) {
      state.SkipWithError("the area operations refused the change");
      break;
    }
    config.image.set_header_word(2, last_page_bytes);
    config.image.set_header_word(4, pages);
    config.image.write_length = write_length;
  }
  const std::size_t moved = region_length(config.image);
  state.SetLabel("region of " + std::to_string(moved) + " bytes, tail end at " +
                 std::to_string(config.image.edat_field(edat::region) + moved));

  // The same bytes moved by one and back with memmove, timed here for the comparison.
  std::vector<std::uint8_t> bytes(moved + 1, 0x5A);
  constexpr int rounds = 20000;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    std::memmove(bytes.data() + 1, bytes.data(), moved);
    benchmark::ClobberMemory();
    std::memmove(bytes.data(), bytes.data() + 1, moved);
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
  benchmark::DoNotOptimize(bytes.data());
  state.counters["memmove_ns"] = spent.count() / rounds;
}
BENCHMARK(BM_AreaInsertRemoveAtRegionStart);

// Load and save of a 64 KiB executable, through the whole program: drive prompt, load, F12.
void BM_LoadAndSave64K(benchmark::State& state) {
  demo::Options options;
  options.file_size = 65536;
  for (auto _ : state) {
    state.PauseTiming();
    test::Scenario s(options);
    s.start().key(key::f(12)).key(key::ret);
    state.ResumeTiming();
    benchmark::DoNotOptimize(s.run());
  }
}
BENCHMARK(BM_LoadAndSave64K)->Unit(benchmark::kMillisecond);

// A session of 10000 keys through the main menu and its error line, on the virtual terminal.
void BM_Session10000Keys(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    test::Scenario s;
    s.device().keep_screens(false);
    s.start();
    for (int i = 0; i < 5000; ++i) s.key(key::f(11)).key(key::help);
    s.key(key::ret);
    state.ResumeTiming();
    benchmark::DoNotOptimize(s.run());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Session10000Keys)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
