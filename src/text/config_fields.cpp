#include "text/config_fields.h"

#include <utility>

namespace qv {

ConfigField on_off_field(std::string name, std::uint16_t offset) {
  ConfigField field;
  field.name = std::move(name);
  field.offset = offset;
  field.show = [offset](const ConfigImage& image) {
    return std::string(image.byte(offset) != 0 ? "On" : "Off");
  };
  field.apply = [offset](Configuration& config,
                         std::string_view text) -> std::optional<std::string> {
    if (text != "On" && text != "Off") return "On or Off";
    config.image.set_byte(offset, text == "On" ? 1 : 0);
    config.config_modified = true;
    return std::nullopt;
  };
  return field;
}

ConfigField area_field(
    std::string name, edat::Area area, std::function<std::string(const ConfigImage&)> show,
    std::function<std::optional<std::string>(Configuration&, std::string_view)> apply) {
  ConfigField field;
  field.name = std::move(name);
  field.show = std::move(show);
  field.apply = std::move(apply);
  field.length = 0;
  field.area = area;
  return field;
}

ConfigField area_field(
    std::string name, edat::Area area, std::function<std::string(const ConfigImage&)> show,
    const std::function<std::optional<std::string>(Configuration&, std::string_view, ValueRules)>&
        put) {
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
