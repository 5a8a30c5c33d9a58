#include <benchmark/benchmark.h>

#include <string>
#include <variant>
#include <vector>

#include "app/config_text.h"
#include "editors/editor_list.h"
#include "support/image_fixture.h"

namespace qv {
namespace {

// A text of one line applied to the demonstration image, as `--apply` does it for each file:
// the field's own work and the check that nothing else changed with it. Each round applies
// it to the image as loaded, so that every round changes the field.
void BM_ApplyOneLineText(benchmark::State& state) {
  const std::vector<ConfigSection> sections = config_sections(editor_list());
  const Configuration loaded = test::load_image();
  const ParsedConfigText parsed =
      parse_config_text("[flags]\nTab Character Display = On\n", sections);
  const auto* assignments = std::get_if<std::vector<FieldAssignment>>(&parsed);
  if (assignments == nullptr) {
    state.SkipWithError("the text was not read");
    return;
  }
  for (auto _ : state) {
    Configuration config = loaded;
    const auto applied = apply_assignments(sections, *assignments, config);
    if (!std::holds_alternative<int>(applied) || std::get<int>(applied) != 1) {
      state.SkipWithError("the text did not change the one field");
      break;
    }
    benchmark::DoNotOptimize(config);
  }
}
BENCHMARK(BM_ApplyOneLineText)->Unit(benchmark::kMicrosecond);

// The same image's whole dump, text as `--dump` makes it for each file.
void BM_DumpText(benchmark::State& state) {
  const std::vector<ConfigSection> sections = config_sections(editor_list());
  const Configuration loaded = test::load_image();
  for (auto _ : state) {
    std::string text = dump_text(sections, loaded.image);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_DumpText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
