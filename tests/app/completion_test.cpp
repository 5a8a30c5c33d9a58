// The bash completion, run as bash runs it: the line split into words at blanks and at "=", the
// function called, its replies read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program_folder.h"
#include "support/process.h"

namespace qv {
namespace {

using Completion = test::ProgramFolder;

// Bash's own word split of a line: at blanks, and "=" a word of its own when it is a word break.
std::vector<std::string> bash_words(const std::string& line, bool equals_breaks) {
  std::vector<std::string> words{""};
  for (const char c : line) {
    if (c == ' ') {
      if (!words.back().empty()) words.emplace_back();
    } else if (c == '=' && equals_breaks) {
      if (!words.back().empty()) words.emplace_back();
      words.back() = "=";
      words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  return words;
}

TEST_F(Completion, ValuesAfterEqualsAndTheFilesOfEachOption) {
  for (const char* name : {"A.EXE", "B.EXE", "menu.png", "keys.txt"}) write(name, "x");
  std::filesystem::create_directory(folder / "pictures");
  const auto complete = [&](const std::string& line, bool equals_breaks = true) {
    std::string words;
    for (const std::string& word : bash_words(line, equals_breaks)) words += " '" + word + "'";
    const std::string script =
        std::string("source ") + QV_COMPLETION + "; COMP_WORDBREAKS=$' \\t\\n\"\\'><;|&(:'" +
        (equals_breaks ? "'='" : "") + "; COMP_LINE=$1; COMP_POINT=${#1}; COMP_WORDS=(" + words +
        "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _qvconfig qvconfig; "
        "printf '%s\\n' \"${COMPREPLY[@]}\"";
    const auto r = test::run_process({"/bin/bash", "-c", script, "bash", line}, "", folder);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> replies;
    for (std::size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1) {
      if (end > at) replies.push_back(r.out.substr(at, end - at));
    }
    std::ranges::sort(replies);
    return replies;
  };
  using Replies = std::vector<std::string>;
  const struct {
    const char* line;
    Replies replies;
  } cases[] = {
      {"qvconfig --terminal=", {"auto", "h19", "xterm"}},
      {"qvconfig --terminal=x", {"xterm"}},
      {"qvconfig --dump=", {"json"}},
      {"qvconfig --backup=", {"numbered"}},
      {"qvconfig --section=fl", {"flags"}},
      {"qvconfig --screenshot=", {"menu.png", "pictures"}},
      {"qvconfig --screenshot=m", {"menu.png"}},
      {"qvconfig --te", {"--terminal="}},
      {"qvconfig --diff A", {"A.EXE"}},
      {"qvconfig --diff A.EXE B", {"B.EXE"}},  // the second file
      {"qvconfig --diff A.EXE B.EXE A", {}},   // no third
      {"qvconfig --apply - A", {"A.EXE"}},
      {"qvconfig --apply keys.txt A.EXE B", {"B.EXE"}},  // every target
      {"qvconfig --dump=json A.EXE B", {"B.EXE"}},
      {"qvconfig --section=flags --diff A.EXE B", {"B.EXE"}},
      {"qvconfig --get flags.x A", {"A.EXE"}},
      {"qvconfig --keys k", {"keys.txt"}},
      {"qvconfig --flow=r", {"rts"}},
      {"qvconfig --line /dev/null --baud 96", {"9600"}},
  };
  for (const auto& c : cases) EXPECT_EQ(complete(c.line), c.replies) << c.line;
  // Where "=" is no word break the word is the whole option, and so is the reply.
  EXPECT_EQ(complete("qvconfig --terminal=h", false), Replies{"--terminal=h19"});
}

}  // namespace
}  // namespace qv
