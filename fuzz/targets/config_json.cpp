// The JSON of the configuration over what a user may hand it: the JSON dump of any contents of
// one variable area or of any bytes of the fixed part's fields must read back into exactly the
// values the text dump reads back into, so that --apply of either does the same; and any JSON
// applied to the delivered tables either is refused without a change or leaves an area table
// that chains and a file that loads again. Input: a first byte whose low bit picks the kind
// (and whose third picks the fixed part for a dump). Dump: then the area number and its
// contents, or two bytes (low first) that pick the first of the fields' bytes of the fixed part
// and the bytes that take their places from there on. JSON: then the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/config_json.h"
#include "app/config_text.h"
#include "demo_exe/demo_exe.h"
#include "harness/config_inputs.h"
#include "harness/inputs.h"
#include "harness/program_driver.h"
#include "image/area_table.h"
#include "support/image_fixture.h"

namespace {

using namespace qv;

const std::vector<ConfigSection>& sections() {
  return fuzz::fuzz_sections();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv::fuzz;
  static const std::vector<std::uint8_t> demo = demo::make_demo_exe();
  static const Configuration delivered = test::load_image();
  InputReader input(data, size);
  const std::uint8_t kind = input.byte();

  if ((kind & 1) != 0) {
    const std::vector<std::uint8_t> rest = input.rest();
    Configuration config = delivered;
    const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
    (void)apply_and_check(parse_config_json(text, sections()), config, demo, "JSON text");
    return 0;
  }

  Configuration config = delivered;
  if ((kind & 4) != 0) {
    put_fixed_field_bytes(config, input);
  } else {
    const std::size_t area = input.byte() % edat::areas;
    if (!replace_area(config, static_cast<edat::Area>(area), input.rest())) return 0;
  }
  const ParsedConfigText from_text =
      parse_config_text(dump_text(sections(), config.image), sections());
  const ParsedConfigText from_json =
      parse_config_json(dump_json(sections(), config.image, "QV.EXE"), sections());
  const auto* text = std::get_if<std::vector<FieldAssignment>>(&from_text);
  const auto* json = std::get_if<std::vector<FieldAssignment>>(&from_json);
  if (text == nullptr) fail("a text dump does not read back");
  if (json == nullptr) {
    fail("a JSON dump does not read back: " + std::get<ConfigTextError>(from_json).expected);
  }
  if (text->size() != json->size()) fail("the JSON dump gives another number of fields");
  for (std::size_t k = 0; k < text->size(); ++k) {
    const FieldAssignment& a = (*text)[k];
    const FieldAssignment& b = (*json)[k];
    if (a.section != b.section || a.field != b.field || a.value != b.value) {
      fail("the JSON dump gives \"" + sections()[b.section].fields[b.field].name +
           "\" the value \"" + b.value + "\" where the text gives \"" + a.value + "\"");
    }
  }
  return 0;
}
