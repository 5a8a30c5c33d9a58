#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/config_text.h"
#include "harness/inputs.h"

// What the targets of the configuration as text share: the sections, the input's bytes put over
// the fields' bytes of the fixed part, and the checks on a text applied to the delivered tables.
namespace qv::fuzz {

// The sections of every editor, made once for the whole run.
const std::vector<ConfigSection>& fuzz_sections();

// Puts the input's bytes over the fields' bytes of the fixed part, in the fields' order, from the
// one that two bytes of the input (low first) pick on.
void put_fixed_field_bytes(Configuration& config, InputReader& input);

// Applies a text that read (nothing when it did not): a refusal must leave the image as it was,
// and what is accepted must leave an area table that chains and a file that loads again. True
// when it was applied. `kind` names the text in a failure ("text", "JSON text").
bool apply_and_check(const ParsedConfigText& parsed, Configuration& config,
                     const std::vector<std::uint8_t>& demo, std::string_view kind);

}  // namespace qv::fuzz
