#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/config_text.h"
#include "editors/editor_list.h"
#include "support/image_fixture.h"

namespace qv {
namespace {

// A text refused after some of its lines were put in place leaves the configuration as it was:
// its bytes and whether it counts as changed. Both kinds of refusal: a value the field does
// not take, and a value that would change a field the text does not name.
TEST(ApplyAssignments, ARefusalLeavesTheConfigurationAsItWas) {
  const std::vector<ConfigSection> sections = config_sections(editor_list());
  const std::vector<std::string> texts = {
      "[flags]\nTab Character Display = On\nIC = Sometimes\n",
      "[flags]\nTab Character Display = On\n"
      "[printer]\nStandard Sequence 5 (Underline) = absent\n",
  };
  const Configuration loaded = test::load_image();
  for (const std::string& text : texts) {
    const ParsedConfigText parsed = parse_config_text(text, sections);
    ASSERT_TRUE(std::holds_alternative<std::vector<FieldAssignment>>(parsed)) << text;
    Configuration config = loaded;
    const auto applied =
        apply_assignments(sections, std::get<std::vector<FieldAssignment>>(parsed), config);
    EXPECT_TRUE(std::holds_alternative<ConfigTextError>(applied)) << text;
    EXPECT_TRUE(config.image.tail_image == loaded.image.tail_image) << text;
    EXPECT_EQ(config.config_modified, loaded.config_modified) << text;
  }
}

}  // namespace
}  // namespace qv
