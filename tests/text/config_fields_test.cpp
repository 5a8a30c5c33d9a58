#include "text/config_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config_text.h"
#include "editors/editor_list.h"
#include "support/image_fixture.h"

namespace qv {
namespace {

// The rule ConfigField states: an apply that changes a byte sets config_modified, and so does a
// restore. Each field of the fixed part is given the value it shows over other bytes of its own,
// until one is taken; the bytes are a filler, or a run of fillers by turns (a 0 and an LF, the
// end of a path as the disk editor stores it).
TEST(ConfigFields, AnApplyThatChangesTheFixedPartSetsConfigModified) {
  const Configuration delivered = test::load_image();
  const std::vector<std::vector<std::uint8_t>> fillers = {
      {0x00}, {0x01}, {0x02}, {0x05}, {0x0A}, {0x12}, {0x17}, {0x41}, {0xFF}, {0x00, 0x0A}};
  for (const ConfigSection& section : config_sections(editor_list())) {
    for (const ConfigField& field : section.fields) {
      if (field.area) continue;
      bool changed = false;
      for (const std::vector<std::uint8_t>& filler : fillers) {
        Configuration other = delivered;
        const auto owned = other.image.edat_span(field.offset, field.length);
        for (std::size_t k = 0; k < owned.size(); ++k) owned[k] = filler[k % filler.size()];
        const std::string value = field.show(other.image);
        if (value == field.show(delivered.image)) continue;
        if (field.restore) {
          Configuration restored = delivered;
          EXPECT_EQ(field.restore(restored, value), std::nullopt) << field.name << ": " << value;
          EXPECT_TRUE(restored.config_modified) << section.name << ": " << field.name;
        }
        Configuration config = delivered;
        if (field.apply(config, value)) continue;
        if (config.image.tail_image == delivered.image.tail_image) continue;
        EXPECT_TRUE(config.config_modified) << section.name << ": " << field.name;
        changed = true;
        break;
      }
      EXPECT_TRUE(changed) << section.name << ": " << field.name << " took no other value";
    }
  }
}

}  // namespace
}  // namespace qv
