#include <benchmark/benchmark.h>

#include <string>

#include "app/key_script.h"

namespace qv {
namespace {

// A script of 100000 items, mostly key names (the slow kind to look up), with a character, a code
// and some quoted text among them.
std::string long_script() {
  const char* const items[] = {"F0", "S-F12", "DELLINE", "Key5", "S-Key.", "RETURN", "ctrl-q",
                               "a",  "0xA9",  "Up",      "HOME", "\"xy\"", "BREAK",  "ESC"};
  std::string script;
  for (int i = 0; i < 100000; ++i) {
    script += items[i % std::size(items)];
    script += i % 10 == 9 ? '\n' : ' ';
  }
  return script;
}

void BM_ParseKeyScript100000Items(benchmark::State& state) {
  const std::string script = long_script();
  for (auto _ : state) {
    auto parsed = parse_key_script(script);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ParseKeyScript100000Items)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
