#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/config_text.h"
#include "image/area_table.h"
#include "support/image_fixture.h"

namespace qv {
namespace {

// A made-up section with one field of several lines over the autoexec area: one line per
// byte, as two hex digits. Apply replaces the area through the area operations.
std::vector<ConfigSection> byte_lines_section() {
  ConfigField lines = area_field(
      "Bytes", edat::Area::autoexec,
      [](const ConfigImage& image) {
        std::string text;
        for (const std::uint8_t b : area_bytes(image, edat::Area::autoexec)) {
          char hex[4];
          std::snprintf(hex, sizeof hex, "%02X", b);
          if (!text.empty()) text += '\n';
          text += hex;
        }
        return text;
      },
      [](Configuration& config, std::string_view text) -> std::optional<std::string> {
        std::vector<std::uint8_t> bytes;
        for (std::size_t at = 0; at < text.size(); at += 3) {
          bytes.push_back(
              static_cast<std::uint8_t>(std::stoi(std::string(text.substr(at, 2)), nullptr, 16)));
        }
        const auto start = area_start(config.image, edat::Area::autoexec);
        const auto old_length = area_length(config.image, edat::Area::autoexec);
        if (!replace_bytes(config, old_length, start, static_cast<std::uint16_t>(bytes.size()),
                           bytes)) {
          return "a value that fits";
        }
        return std::nullopt;
      });
  return {ConfigSection{"bytes", {lines}}};
}

Configuration with_autoexec(std::vector<std::uint8_t> bytes) {
  Configuration config = test::load_image();
  const auto start = area_start(config.image, edat::Area::autoexec);
  const auto old_length = area_length(config.image, edat::Area::autoexec);
  EXPECT_TRUE(
      replace_bytes(config, old_length, start, static_cast<std::uint16_t>(bytes.size()), bytes));
  return config;
}

// A value of several lines is written one line per "|", read back whole, and its area counts
// as shown; the JSON gives it as an array.
TEST(ConfigTextLines, AValueOfSeveralLinesGoesOutAndComesBack) {
  const auto sections = byte_lines_section();
  const Configuration config = with_autoexec({0x41, 0x42, 0x0D});
  const std::string text = dump_text(sections, config.image);
  EXPECT_NE(text.find("[bytes]\nBytes =\n  |41\n  |42\n  |0D\n"), std::string::npos) << text;

  Configuration other = with_autoexec({0x01});
  const auto parsed = parse_config_text(text, sections);
  ASSERT_TRUE(std::holds_alternative<std::vector<FieldAssignment>>(parsed));
  const auto& assignments = std::get<std::vector<FieldAssignment>>(parsed);
  ASSERT_EQ(assignments.size(), 1U);
  EXPECT_EQ(assignments[0].value, "41\n42\n0D");
  ASSERT_EQ(std::get<int>(apply_assignments(sections, assignments, other)), 1);
  EXPECT_EQ(other.image.tail_image, config.image.tail_image);

  EXPECT_LT(unowned_bytes(sections, config.image), unowned_bytes({}, config.image));
  EXPECT_EQ(unowned_bytes({}, config.image) - unowned_bytes(sections, config.image), 3U);

  const std::string json = dump_json(sections, config.image, "QV.EXE");
  EXPECT_NE(json.find("\"Bytes\": [\n        \"41\",\n        \"42\",\n        \"0D\"\n      ]"),
            std::string::npos)
      << json;
}

// Only the lines that differ are shown, under a context line with the field's name; equal
// lines in between are kept out by the common subsequence. Each run of changes has one equal
// line on each side and an "@@" line that says where it stands, as --apply needs to place it;
// runs two equal lines apart are one.
TEST(ConfigTextLines, ADiffOfSeveralLinesShowsTheLinesThatDiffer) {
  const auto sections = byte_lines_section();
  struct Case {
    std::vector<std::uint8_t> left, right;
    std::string diff;
  };
  const Case cases[] = {
      {{1, 2, 3, 4},
       {1, 9, 3, 4},
       "[bytes]\n Bytes =\n@@ -1,3 +1,3 @@\n   |01\n-  |02\n+  |09\n   |03\n"},
      {{1, 2, 3, 4}, {1, 3, 4}, "[bytes]\n Bytes =\n@@ -1,3 +1,2 @@\n   |01\n-  |02\n   |03\n"},
      {{1, 3},
       {1, 2, 3, 4},
       "[bytes]\n Bytes =\n@@ -1,2 +1,4 @@\n   |01\n+  |02\n   |03\n+  |04\n"},
      {{1, 2, 3},
       {3, 2, 1},
       "[bytes]\n Bytes =\n@@ -1,3 +1,3 @@\n-  |01\n-  |02\n   |03\n+  |02\n+  |01\n"},
      {{5}, {5, 6}, "[bytes]\n Bytes =\n@@ -1,1 +1,2 @@\n   |05\n+  |06\n"},
      {{1, 2, 3, 4, 5, 6, 7},
       {9, 2, 3, 4, 5, 6, 8},
       "[bytes]\n Bytes =\n@@ -1,2 +1,2 @@\n-  |01\n+  |09\n   |02\n"
       "@@ -6,2 +6,2 @@\n   |06\n-  |07\n+  |08\n"},
      {{1, 2, 3, 4},
       {9, 2, 3, 8},
       "[bytes]\n Bytes =\n@@ -1,4 +1,4 @@\n-  |01\n+  |09\n   |02\n   |03\n-  |04\n+  |08\n"},
  };
  for (const Case& c : cases) {
    const Configuration a = with_autoexec(c.left);
    const Configuration b = with_autoexec(c.right);
    EXPECT_EQ(config_differences(sections, a.image, b.image), c.diff);
  }
}

// "|" lines belong only behind a field with nothing after its "=".
TEST(ConfigTextLines, AStrayValueLineIsToldByItsLine) {
  const auto sections = byte_lines_section();
  for (const std::string text :
       {"[bytes]\n|41\n", "[bytes]\nBytes = 41\n  |42\n", "[bytes]\nBytes =\n  |41\n\n  |42\n"}) {
    const auto parsed = parse_config_text(text, sections);
    ASSERT_TRUE(std::holds_alternative<ConfigTextError>(parsed)) << text;
    EXPECT_EQ(std::get<ConfigTextError>(parsed).expected,
              "a \"|\" line only behind a line \"Name =\"");
  }
}

// A refused value of one line is quoted back; one of several lines is not, since the field's
// own words name the line that is wrong.
TEST(ConfigTextLines, ARefusedValueOfSeveralLinesIsNotQuotedBack) {
  ConfigField refusing = area_field(
      "Bytes", edat::Area::autoexec, [](const ConfigImage&) { return std::string("none"); },
      [](Configuration&, std::string_view) -> std::optional<std::string> {
        return "bytes in hex (in its line 2)";
      });
  const std::vector<ConfigSection> sections = {ConfigSection{"bytes", {refusing}}};
  Configuration config = test::load_image();
  for (const auto& [text, expected] :
       {std::pair{"[bytes]\nBytes = 4G\n", "bytes in hex (in its line 2), not \"4G\""},
        std::pair{"[bytes]\nBytes =\n  |41\n  |4G\n", "bytes in hex (in its line 2)"}}) {
    const auto parsed = parse_config_text(text, sections);
    const auto& assignments = std::get<std::vector<FieldAssignment>>(parsed);
    const auto applied = apply_assignments(sections, assignments, config);
    ASSERT_TRUE(std::holds_alternative<ConfigTextError>(applied)) << text;
    EXPECT_EQ(std::get<ConfigTextError>(applied).expected, expected);
    EXPECT_EQ(std::get<ConfigTextError>(applied).line, 2);
  }
}

}  // namespace
}  // namespace qv
