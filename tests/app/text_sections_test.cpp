#include "app/text_sections.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/apply_batch.h"
#include "app/config_text.h"
#include "editors/editor_list.h"
#include "program_folder.h"
#include "support/image_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// What a reading gives, by the names of the sections and fields, which do not depend on the
// sections read against: the assignments' lines, names and values, or the refusal.
std::string outcome(const ParsedConfigText& parsed, std::span<const ConfigSection> sections) {
  if (const auto* error = std::get_if<ConfigTextError>(&parsed)) {
    return "refused at " + std::to_string(error->line) + ": " + error->expected;
  }
  std::string text;
  for (const FieldAssignment& a : std::get<std::vector<FieldAssignment>>(parsed)) {
    text += std::to_string(a.line) + " " + std::string(sections[a.section].name) + "." +
            sections[a.section].fields[a.field].name + " = " + a.value + "\n";
  }
  return text;
}

// A text is read against its own sections only where that gives what a reading against every
// section gives; whatever the choice, the reading is the same.
TEST(TextSections, AShortTextOfFixedFieldsIsReadAgainstItsSectionsAlone) {
  const std::vector<ConfigSection> all = config_sections(editor_list());
  const Configuration loaded = test::load_image();
  const std::size_t flags = *named_section("flags", all);
  struct Case {
    std::string text;
    bool partial;
  };
  const std::vector<Case> cases = {
      {"[flags]\nQuiet = On\n", true},
      {"\xEF\xBB\xBF# a comment\n[Flags]\n  quiet = On\n", true},
      {"[flags]\nQuiet = On\n[numeric]\n" + all[*named_section("numeric", all)].fields[0].name +
           " = 3\n",
       true},
      // A list is an area, whose changes move what lies behind it.
      {"[printer]\nStandard Sequence 5 (Underline) = absent\n", false},
      // Every field of its section: a backup, which only every section can tell.
      {section_text(all[flags], loaded.image), false},
      // Refusals are worded with every section's names.
      {"[flagz]\nQuiet = On\n", false},
      {"[flags]\nQuite = On\n", false},
      {"{\"flags\": {\"Quiet\": true}}\n", false},
      {"--- A\n+++ B\n[flags]\n-Quiet = Off\n+Quiet = On\n", false},
  };
  for (const Case& c : cases) {
    const TextSections read(c.text, editor_list());
    EXPECT_EQ(read.partial(), c.partial) << c.text;
    if (c.partial) {
      EXPECT_LT(read.sections().size(), all.size()) << c.text;
      const ParsedConfigText full = parse_config_text(c.text, all);
      EXPECT_EQ(outcome(read.parsed(), read.sections()), outcome(full, all)) << c.text;
    }
  }
}

// Which bytes an edit may change for the reading of a few sections to stand: those of their
// fixed fields, and no other byte, nor the length written.
TEST(TextSections, AnEditOutsideTheSectionsFieldsIsNotCovered) {
  const TextSections read("[flags]\nQuiet = On\n", editor_list());
  ASSERT_TRUE(read.partial());
  const ConfigImage before = test::load_image().image;
  const ConfigField& quiet = read.sections()[0].fields[*field_named("Quiet", read.sections()[0])];
  const auto edited = [&before](std::uint16_t offset) {
    ConfigImage after = before;
    after.set_byte(offset, static_cast<std::uint8_t>(before.byte(offset) ^ 1U));
    return ImageEdit::between(before, after);
  };
  EXPECT_TRUE(read.covers(ImageEdit::between(before, before), before));
  EXPECT_TRUE(read.covers(edited(quiet.offset), before));
  const std::vector<ConfigSection> all = config_sections(editor_list());
  const ConfigField& other = all[*named_section("numeric", all)].fields[0];
  EXPECT_FALSE(read.covers(edited(other.offset), before));
  ConfigImage longer = before;
  longer.write_length = static_cast<std::uint16_t>(before.write_length - 1);
  EXPECT_FALSE(read.covers(ImageEdit::between(before, longer), before));
  ConfigImage header = before;
  header.header_image[2] ^= 1U;
  EXPECT_FALSE(read.covers(ImageEdit::between(before, header), before));
}

// Every editor's section is known by the name its fields give it, so that a text's section
// lines find the editors to describe.
TEST(TextSections, EachEditorNamesItsSectionAsItsFieldsDo) {
  for (const EditorEntry& entry : editor_list()) {
    if (!entry.fields) continue;
    EXPECT_EQ(entry.section, entry.fields().name) << entry.entry;
  }
}

// A field that changes a byte of another section's field, which the text does not name: read
// against its own section alone the text would not see that; the change is found outside the
// section's bytes, and the text read again against every section is refused as it would have
// been from the start.
class TextSectionsWiden : public test::ProgramFolder {
 protected:
  static constexpr std::uint16_t spilling = 0x0200;
  static constexpr std::uint16_t spilled_on = 0x0201;

  static ConfigSection one() {
    ConfigSection section{"one", {}};
    ConfigField spill = on_off_field("Spill", spilling);
    spill.apply = [](Configuration& config, std::string_view) -> std::optional<std::string> {
      config.image.set_byte(spilling, static_cast<std::uint8_t>(config.image.byte(spilling) ^ 1U));
      config.image.set_byte(spilled_on,
                            static_cast<std::uint8_t>(config.image.byte(spilled_on) ^ 1U));
      config.config_modified = true;
      return std::nullopt;
    };
    section.fields.push_back(std::move(spill));
    // Off in the generated executable, as its Quiet flag is.
    const std::vector<ConfigSection> all = config_sections(editor_list());
    const ConfigSection& flags = all[*named_section("flags", all)];
    section.fields.push_back(
        on_off_field("Plain", flags.fields[*field_named("Quiet", flags)].offset));
    return section;
  }
  static ConfigSection two() {
    ConfigSection section{"two", {}};
    ConfigField kept = on_off_field("Kept", spilled_on);
    kept.changes_only_when_named = true;
    section.fields.push_back(std::move(kept));
    section.fields.push_back(on_off_field("Other", 0x0203));
    return section;
  }

  int apply(std::string_view text, std::string& err) {
    const std::vector<EditorEntry> editors = {{0, {}, "one", one}, {1, {}, "two", two}};
    TextSections read(text, editors);
    EXPECT_TRUE(read.partial()) << text;
    const fs::path file = folder / "QV.EXE";
    ::testing::internal::CaptureStderr();
    const int status = apply_to_files({"change.txt", true}, read, std::span(&file, 1), {});
    err = ::testing::internal::GetCapturedStderr();
    return status;
  }
};

TEST_F(TextSectionsWiden, AChangeBeyondTheSectionsIsJudgedAgainstEverySection) {
  std::string err;
  EXPECT_EQ(apply("[one]\nSpill = On\n", err), 1);
  EXPECT_NE(err.find("changes no other field than its own; this one changes \"Kept\""),
            std::string::npos)
      << err;
  EXPECT_TRUE(read("QV.EXE") == original);
}

TEST_F(TextSectionsWiden, AChangeWithinTheSectionsIsWritten) {
  std::string err;
  EXPECT_EQ(apply("[one]\nPlain = On\n", err), 0) << err;
  EXPECT_TRUE(read("QV.EXE") != original);
}

}  // namespace
}  // namespace qv
