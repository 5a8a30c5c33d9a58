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
#include "editors/editor_list.h"
#include "harness/inputs.h"
#include "harness/program_driver.h"
#include "image/area_table.h"
#include "support/field_bytes.h"
#include "support/image_checks.h"
#include "support/image_fixture.h"
#include "support/reload.h"

namespace {

using namespace qv;

const std::vector<ConfigSection>& sections() {
  static const std::vector<ConfigSection> made = config_sections(editor_list());
  return made;
}

const std::vector<std::uint16_t>& fixed_field_bytes() {
  static const std::vector<std::uint16_t> made = test::field_bytes(sections());
  return made;
}

void put_fixed_bytes(Configuration& config, fuzz::InputReader& input) {
  const std::vector<std::uint16_t>& offsets = fixed_field_bytes();
  const std::size_t low = input.byte();
  const std::size_t first = (low | std::size_t{input.byte()} << 8) % offsets.size();
  const std::vector<std::uint8_t> bytes = input.rest();
  for (std::size_t k = 0; k < bytes.size() && first + k < offsets.size(); ++k) {
    config.image.set_byte(offsets[first + k], bytes[k]);
  }
}

void apply_and_check(std::string_view text, Configuration& config,
                     const std::vector<std::uint8_t>& demo) {
  const ParsedConfigText parsed = parse_config_json(text, sections());
  const auto* assignments = std::get_if<std::vector<FieldAssignment>>(&parsed);
  if (assignments == nullptr) return;
  const Configuration before = config;
  const auto applied = apply_assignments(sections(), *assignments, config);
  if (std::holds_alternative<ConfigTextError>(applied)) {
    if (config.image.tail_image != before.image.tail_image ||
        config.image.header_image != before.image.header_image) {
      fuzz::fail("a refused JSON text changed the image");
    }
    return;
  }
  if (const std::string fault = test::area_table_fault(config.image); !fault.empty()) {
    fuzz::fail("after apply: " + fault);
  }
  if (!test::loads_again(test::saved_file(config, demo))) {
    fuzz::fail("a file saved after apply does not load again");
  }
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
    apply_and_check(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()),
                    config, demo);
    return 0;
  }

  Configuration config = delivered;
  if ((kind & 4) != 0) {
    put_fixed_bytes(config, input);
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
