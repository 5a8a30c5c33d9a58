// The configuration as text over what a user may hand it: the dump of any contents of one
// variable area or of any bytes of the fixed part's fields, which must read back and change
// nothing on its own file, and is a backup that the delivered tables take unless room stops it,
// losing no byte a field shows; and any text applied to the delivered tables. Whatever apply
// accepts must leave an area table that chains and a file that loads again. Input: a first byte
// whose low bit picks the kind (whose next bit adds the JSON dump and the diff, and whose third
// picks the fixed part for a dump). Dump: then the area number and its contents, or two bytes
// (low first) that pick the first of the fields' bytes of the fixed part and the bytes that
// take their places from there on. Text: then the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/config_text.h"
#include "demo_exe/demo_exe.h"
#include "harness/config_inputs.h"
#include "harness/inputs.h"
#include "harness/program_driver.h"
#include "image/area_table.h"
#include "support/field_bytes.h"
#include "support/image_fixture.h"
#include "text/no_room.h"

namespace {

using namespace qv;

const std::vector<ConfigSection>& sections() {
  return fuzz::fuzz_sections();
}

// Applies a text that reads; what it accepts must keep the image sound, and dump and read back.
void apply_and_check(std::string_view text, Configuration& config,
                     const std::vector<std::uint8_t>& demo) {
  if (!fuzz::apply_and_check(parse_config_text(text, sections()), config, demo, "text")) return;
  // What apply accepted dumps and reads back like any file.
  const std::string again = dump_text(sections(), config.image);
  if (std::holds_alternative<ConfigTextError>(parse_config_text(again, sections()))) {
    fuzz::fail("the dump of an applied file does not read back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv::fuzz;
  static const std::vector<std::uint8_t> demo = demo::make_demo_exe();
  static const Configuration delivered = test::load_image();
  InputReader input(data, size);
  const std::uint8_t kind = input.byte();
  const bool dump_kind = (kind & 1) == 0;

  if (!dump_kind) {
    const std::vector<std::uint8_t> rest = input.rest();
    Configuration config = delivered;
    apply_and_check(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()),
                    config, demo);
    return 0;
  }

  Configuration config = delivered;
  if ((kind & 4) != 0) {
    put_fixed_field_bytes(config, input);
  } else {
    const std::size_t area = input.byte() % edat::areas;
    const std::vector<std::uint8_t> contents = input.rest();
    if (!replace_area(config, static_cast<edat::Area>(area), contents)) {
      return 0;  // does not fit into the executable: no restore would leave this
    }
  }
  config.config_modified = false;
  const std::string text = dump_text(sections(), config.image);
  if ((kind & 2) != 0) {  // a whole dump costs: the other two views only now and then
    (void)dump_json(sections(), config.image, "QV.EXE");
    (void)config_differences(sections(), delivered.image, config.image);
  }
  const ParsedConfigText parsed = parse_config_text(text, sections());
  const auto* assignments = std::get_if<std::vector<FieldAssignment>>(&parsed);
  if (assignments == nullptr) fail("a dump does not read back: " + text);
  Configuration self = config;
  const auto applied = apply_assignments(sections(), *assignments, self);
  if (const auto* error = std::get_if<ConfigTextError>(&applied)) {
    fail("the dump of a file applied to it is refused at line " + std::to_string(error->line) +
         ": " + error->expected);
  }
  if (std::get<int>(applied) != 0 || self.image.tail_image != config.image.tail_image) {
    fail("the dump of a file applied to it changes it");
  }
  // A dump is a backup: onto the delivered tables it is taken unless room stops it, and gives
  // them this configuration.
  Configuration other = delivered;
  const auto restored = apply_assignments(sections(), *assignments, other);
  if (const auto* error = std::get_if<ConfigTextError>(&restored)) {
    if (!error->expected.starts_with(no_room_refusal())) {
      fail("the dump of a file is refused on the delivered tables at line " +
           std::to_string(error->line) + ": " + error->expected);
    }
    if (other.image.tail_image != delivered.image.tail_image) {
      fail("a refused dump changed the delivered tables");
    }
  } else if (const std::string differences =
                 config_differences(sections(), config.image, other.image);
             !differences.empty() && differences.front() != '#') {
    fail("the dump of a file applied to the delivered tables does not give its configuration");
  } else if (const auto lost = test::lost_field_byte(sections(), config.image, other.image)) {
    fail("the dump of a file applied to the delivered tables loses EDAT byte " +
         std::to_string(*lost));
  }
  other = delivered;
  apply_and_check(text, other, demo);
  return 0;
}
