#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editors/printer/printer_fields.h"
#include "image/area_table.h"
#include "support/image_fixture.h"

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;

Configuration with_area(edat::Area area, const Bytes& bytes) {
  Configuration config = test::load_image();
  EXPECT_TRUE(replace_bytes(config, area_length(config.image, area), area_start(config.image, area),
                            static_cast<std::uint16_t>(bytes.size()), bytes));
  return config;
}

Bytes area_of(const Configuration& config, edat::Area area) {
  const auto bytes = area_bytes(config.image, area);
  return {bytes.begin(), bytes.end()};
}

// The printer's fields of `from`, given one after another to `to` as a whole dump applied is.
void apply_all(const ConfigSection& section, const Configuration& from, Configuration& to) {
  for (const ConfigField& field : section.fields) {
    const std::string value = field.show(from.image);
    if (field.show(to.image) == value) continue;
    const auto refused = field.apply(to, value);
    ASSERT_FALSE(refused) << field.name << " = " << value << ": " << *refused;
    EXPECT_EQ(field.show(to.image), value) << field.name;
  }
}

// Areas as restored files may leave them, built near the shapes the walks know (buffers with
// numbers around 0 to 16, size words right or wrong, entries of any length, end marks or none):
// whatever they hold, the fields carry it to a delivered image byte for byte.
TEST(PrinterFields, AnyRestoredAreaIsCarriedWhole) {
  const ConfigSection section = printer_fields();
  std::mt19937 random(20260101);
  const auto below = [&random](unsigned n) { return static_cast<std::uint8_t>(random() % n); };
  for (int round = 0; round < 300; ++round) {
    Bytes maps;
    for (int b = below(5); b > 0; --b) {
      Bytes entries;
      for (int e = below(4); e > 0; --e) {
        const std::uint8_t length = below(4) == 0 ? below(130) : below(4);
        entries.push_back(below(4) == 0 ? below(255) : static_cast<std::uint8_t>('a' + below(3)));
        entries.push_back(length);
        for (int i = 0; i < length; ++i) entries.push_back(below(255));
      }
      const auto size = static_cast<std::uint16_t>(entries.size() + (below(5) == 0 ? below(3) : 0));
      maps.push_back(below(20));
      maps.push_back(static_cast<std::uint8_t>(size & 0xFF));
      maps.push_back(static_cast<std::uint8_t>(size >> 8));
      maps.insert(maps.end(), entries.begin(), entries.end());
    }
    if (below(4) != 0) maps.push_back(0xFF);
    for (int i = below(3); i > 0; --i) maps.push_back(below(255));
    Bytes sequences;
    for (int i = 20 + below(20); i > 0; --i) {
      const std::uint8_t length = below(6) == 0 ? below(200) : below(4);
      sequences.push_back(length);
      for (int k = 0; k < length && below(40) != 0; ++k) sequences.push_back(below(255));
    }

    Configuration from = with_area(edat::Area::printer_maps, maps);
    ASSERT_TRUE(replace_bytes(from, area_length(from.image, edat::Area::user_print_sequences),
                              area_start(from.image, edat::Area::user_print_sequences),
                              static_cast<std::uint16_t>(sequences.size()), sequences));
    Configuration to = test::load_image();
    apply_all(section, from, to);
    ASSERT_EQ(area_of(to, edat::Area::printer_maps), maps) << round;
    ASSERT_EQ(area_of(to, edat::Area::user_print_sequences), sequences) << round;
    // And back: the delivered tables over the restored ones.
    apply_all(section, test::load_image(), from);
    ASSERT_EQ(area_of(from, edat::Area::printer_maps), Bytes{0xFF}) << round;
    ASSERT_EQ(area_of(from, edat::Area::user_print_sequences), Bytes(30, 0)) << round;
  }
}

}  // namespace
}  // namespace qv
