/*
 * Builds a field of one byte from a pair of word functions, one from byte to words and one back.
 * Showing falls back to the hex form where the words decline a byte, and both ways of putting a
 * value back end in put_byte, which alone writes. A refusal travels as the string alternative of
 * the variant and leaves the image untouched.
 */
#include "text/byte_field.h"

#include <utility>

#include "text/key_name_text.h"

namespace qv {

namespace {

// The byte the words gave, or what was expected of them.
std::optional<std::string> put_byte(Configuration& config, std::uint16_t offset,
                                    std::variant<std::uint8_t, std::string> read) {
  if (auto* expected = std::get_if<std::string>(&read)) return std::move(*expected);
  const std::uint8_t byte = std::get<std::uint8_t>(read);
  // An equal byte is not written, and config_modified then keeps the value it had.
  if (config.image.byte(offset) != byte) {
    config.image.set_byte(offset, byte);
    config.config_modified = true;
  }
  return std::nullopt;
}

}  // namespace

ConfigField byte_field(std::string name, std::uint16_t offset, const ByteWords& words) {
  ConfigField field;
  field.name = std::move(name);
  field.offset = offset;
  field.show = [offset, say = words.say](const ConfigImage& image) {
    const std::uint8_t byte = image.byte(offset);
    return say(byte).value_or(hex_code_text(byte));
  };
  field.apply = [offset, read = words.read](Configuration& config,
                                            std::string_view text) -> std::optional<std::string> {
    return put_byte(config, offset, read(text, config.image.byte(offset), ValueRules::edit));
  };
  field.restore = [offset, read = words.read](Configuration& config,
                                              std::string_view text) -> std::optional<std::string> {
    // The hex form is tried before the words, so "05 Hex" gives 5 whatever the words would make of
    // it.
    if (const auto code = hex_code_of_text(text)) return put_byte(config, offset, *code);
    auto byte = read(text, config.image.byte(offset), ValueRules::backup);
    if (auto* expected = std::get_if<std::string>(&byte)) {
      *expected += ", or any byte as two hexadecimal digits and \" Hex\"";
    }
    return put_byte(config, offset, std::move(byte));
  };
  return field;
}

}  // namespace qv
