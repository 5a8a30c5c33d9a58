/*
 * Makes ready-to-use fields: an on/off byte, whose words go through byte_field, and a field of a
 * variable area in two forms. The form with a single put function builds on the other and binds
 * the rules, so that edit and backup differ only in the ValueRules passed.
 */
#include "text/config_fields.h"

#include <utility>

#include "text/byte_field.h"

namespace qv {

ConfigField on_off_field(std::string name, std::uint16_t offset) {
  ByteWords words;
  words.say = [](std::uint8_t byte) -> std::optional<std::string> {
    if (byte > 1) return std::nullopt;
    return std::string(byte != 0 ? "On" : "Off");
  };
  // An edit's On leaves a byte that is on already as it is, as the toggles do; a backup's On is
  // the 1 its dump showed.
  words.read = [](std::string_view text, std::uint8_t now,
                  ValueRules rules) -> std::variant<std::uint8_t, std::string> {
    if (text == "Off") return std::uint8_t{0};
    if (text != "On") return std::string("On or Off");
    // With 5 stored, an edit's On gives 5 back, which put_byte takes as no change, while a
    // backup's On gives 1.
    return rules == ValueRules::edit && now != 0 ? now : std::uint8_t{1};
  };
  ConfigField field = byte_field(std::move(name), offset, words);
  field.json.form = JsonForm::on_off;
  return field;
}

ConfigField area_field(
    std::string name, edat::Area area, std::function<std::string(const ConfigImage&)> show,
    std::function<std::optional<std::string>(Configuration&, std::string_view)> apply) {
  ConfigField field;
  field.name = std::move(name);
  field.show = std::move(show);
  field.apply = std::move(apply);
  // The default length of 1 would claim the byte at offset 0 of the fixed part.
  field.length = 0;
  field.area = area;
  return field;
}

ConfigField area_field(
    std::string name, edat::Area area, std::function<std::string(const ConfigImage&)> show,
    const std::function<std::optional<std::string>(Configuration&, std::string_view, ValueRules)>&
        put) {
  // Each lambda holds its own copy of put, since the field outlives the reference passed in.
  ConfigField field = area_field(std::move(name), area, std::move(show),
                                 [put](Configuration& config, std::string_view text) {
                                   return put(config, text, ValueRules::edit);
                                 });
  field.restore = [put](Configuration& config, std::string_view text) {
    return put(config, text, ValueRules::backup);
  };
  return field;
}

}  // namespace qv
