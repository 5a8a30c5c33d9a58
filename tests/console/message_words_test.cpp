#include <gtest/gtest.h>

#include "console/common_texts.h"

namespace qv {
namespace {

// The words of the editors' messages as the configuration as text and the command line quote
// them: no bell, blank, CR or LF in front, no blank, CR, LF or "$" behind, and the inside kept.
TEST(MessageWords, AMessageLosesItsBellItsLineEndsAndItsDollar) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {no_room_message, "Not Enough Room In QV.EXE For This Change"},
      {invalid_key_message, "Invalid Key, Try Again"},
      {"\a\r\n\nCommand May Not Begin With A Digit\r\n\n$", "Command May Not Begin With A Digit"},
      {"Error Saving Commands\r\n\n$", "Error Saving Commands"},
      {"\aTwo\r\nLines\r\n$", "Two\r\nLines"},
      {"\a\r\n$", ""},
      {"", ""},
  };
  for (const auto& [message, words] : cases) EXPECT_EQ(message_words(message), words) << words;
}

}  // namespace
}  // namespace qv
