#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "shell/image/area_table.h"
#include "support/image_fixture.h"
#include "support/scenario.h"

namespace qv {
namespace {

// The worst case of the area operations: the region carried to the end of a full tail and an
// insertion and removal at its very first byte, so every byte behind moves.
void BM_AreaInsertRemoveAtRegionStart(benchmark::State& state) {
  Configuration config = test::load_image();
  const TargetAddr first = area_start(config.image, edat::Area::commands);
  std::uint16_t room = 0;
  while (can_insert(config.image, static_cast<std::uint16_t>(room + 512), first)) room += 512;
  insert_bytes(config, room, first);
  // A removal never shrinks the file, so the header is put back after each pair to keep the
  // insertion possible.
  const auto header = config.image.header_image;
  const std::uint16_t write_length = config.image.write_length;
  for (auto _ : state) {
    if (!insert_bytes(config, 1, first) || !remove_bytes(config, 1, first)) {
      state.SkipWithError("the area operations refused the change");
      break;
    }
    config.image.header_image = header;
    config.image.write_length = write_length;
  }
  state.SetLabel("region of " + std::to_string(region_length(config.image)) + " bytes");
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
