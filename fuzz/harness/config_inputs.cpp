/*
 * Turns fuzz input into changes to a configuration, either as raw bytes laid over its fixed fields
 * or as a parsed text applied to it, and judges the result of the second. Both work from one
 * section list built on first use. A broken rule ends in fail, which aborts the run, while a false
 * return only means that the text did not read or was refused.
 */
#include "harness/config_inputs.h"

#include <string>
#include <variant>

#include "editors/editor_list.h"
#include "harness/program_driver.h"
#include "support/field_bytes.h"
#include "support/image_checks.h"
#include "support/image_fixture.h"
#include "support/reload.h"

namespace qv::fuzz {

namespace {

// The bytes of the fixed part that the fields own, in the fields' order.
const std::vector<std::uint16_t>& fixed_field_bytes() {
  static const std::vector<std::uint16_t> made = test::field_bytes(fuzz_sections());
  return made;
}

}  // namespace

const std::vector<ConfigSection>& fuzz_sections() {
  static const std::vector<ConfigSection> made = config_sections(editor_list());
  return made;
}

void put_fixed_field_bytes(Configuration& config, InputReader& input) {
  const std::vector<std::uint16_t>& offsets = fixed_field_bytes();
  // The low byte gets a statement of its own because the order of two reads within one expression
  // is not fixed. The modulo then keeps the start inside the list: with 300 offsets, bytes 0x2D
  // and 0x01 make 301 and pick index 1.
  const std::size_t low = input.byte();
  const std::size_t first = (low | std::size_t{input.byte()} << 8) % offsets.size();
  const std::vector<std::uint8_t> bytes = input.rest();
  for (std::size_t k = 0; k < bytes.size() && first + k < offsets.size(); ++k) {
    config.image.set_byte(offsets[first + k], bytes[k]);
  }
}

bool apply_and_check(const ParsedConfigText& parsed, Configuration& config,
                     const std::vector<std::uint8_t>& demo, std::string_view kind) {
  const auto* assignments = std::get_if<std::vector<FieldAssignment>>(&parsed);
  if (assignments == nullptr) return false;
  const Configuration before = config;
  const auto applied = apply_assignments(fuzz_sections(), *assignments, config);
  if (std::holds_alternative<ConfigTextError>(applied)) {
    if (config.image.tail_image != before.image.tail_image ||
        config.image.header_image != before.image.header_image) {
      fail("a refused " + std::string(kind) + " changed the image");
    }
    return false;
  }
  if (const std::string fault = test::area_table_fault(config.image); !fault.empty()) {
    fail("after apply: " + fault);
  }
  if (!test::loads_again(test::saved_file(config, demo))) {
    fail("a file saved after apply does not load again");
  }
  return true;
}

}  // namespace qv::fuzz
