// Any text as a --keys script: parsed into keys or refused with a line number inside the text.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "app/key_script.h"
#include "harness/program_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = parse_key_script(text);
  if (const auto* error = std::get_if<KeyScriptError>(&parsed)) {
    std::size_t lines = 1;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    if (error->line < 1 || error->line > lines) fuzz::fail("error line outside the script");
    if (format_key_script_error("keys.txt", *error).empty()) fuzz::fail("empty error text");
    return 0;
  }
  for (const ScriptKey& k : std::get<std::vector<ScriptKey>>(parsed)) {
    if (!k.is_break && k.code == 0x03) fuzz::fail("code 3 parsed as a key");
  }
  return 0;
}
