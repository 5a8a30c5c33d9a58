/*
 * Runs tables of configuration texts through the program's --apply option in a child process and
 * judges each case by exit status, error output and the bytes left in the target files. Both
 * checks rewrite every target file from the original before each text, so no case sees what an
 * earlier one changed. For a text that is taken, the program runs once more per file with --dump,
 * and the output is searched for the fields that went in.
 */
#include "support/apply_cases.h"

#include <fstream>
#include <iterator>

#include "support/process.h"
#include "support/text.h"

namespace qv::test {

namespace {

// Enough of a text or a message to tell the case; some cases are thousands of lines.
std::string shown(const std::string& text) {
  constexpr std::size_t most = 400;
  return text.size() <= most ? text : text.substr(0, most) + "...";
}

std::string read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const std::filesystem::path& path, const std::string& text) {
  // The stream is a temporary, so the file is flushed and closed before this returns and the child
  // process opens it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// --apply of the text file to fresh copies of the original under every name.
ProcessResult apply_to_fresh_copies(const ApplyTarget& target, const std::string& text_file,
                                    const std::string& text) {
  for (const std::string& name : target.files) write(target.folder / name, target.original);
  write(target.folder / text_file, text);
  std::vector<std::string> args = {target.program, "--apply", text_file};
  args.insert(args.end(), target.files.begin(), target.files.end());
  return run_process(args, "", target.folder);
}

}  // namespace

void expect_refused(const ApplyTarget& target, const std::vector<RefusedText>& cases) {
  for (const RefusedText& c : cases) {
    SCOPED_TRACE(shown(c.text));
    const ProcessResult r = apply_to_fresh_copies(target, "bad.txt", c.text);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, c.message)) << shown(r.err);
    EXPECT_TRUE(contains(r.err, "nothing was written")) << shown(r.err);
    for (const std::string& name : target.files) {
      EXPECT_TRUE(read(target.folder / name) == target.original) << name << " was written";
    }
  }
}

void expect_taken(const ApplyTarget& target, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    SCOPED_TRACE(shown(text));
    const std::size_t section_end = text.find('\n');
    // ASSERT leaves the whole function, so the texts after a malformed one are not tried.
    ASSERT_TRUE(text.starts_with('[') && section_end != std::string::npos) << "no section line";
    // The newline that ends the section line is kept, so the first field must start a line of the
    // dump: "[a]\nb" is searched for as "\nb".
    const std::string fields = text.substr(section_end);
    const ProcessResult r = apply_to_fresh_copies(target, "good.txt", text);
    EXPECT_EQ(r.status, 0) << shown(r.err);
    EXPECT_EQ(r.err, "");
    for (const std::string& name : target.files) {
      EXPECT_FALSE(read(target.folder / name) == target.original) << name << " was not written";
      const ProcessResult dump = run_process({target.program, "--dump", name}, "", target.folder);
      EXPECT_TRUE(contains(dump.out, fields)) << name << " does not show the fields as given";
    }
  }
}

}  // namespace qv::test
