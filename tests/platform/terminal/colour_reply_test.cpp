/*
 * Checks that foreground_reply turns a terminal's OSC 10 colour answer into 8-bit channels and
 * gives no value for other or malformed input.
 */
#include "platform/terminal/colour_reply.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

TEST(ColourReply, ReadsTheForegroundInEveryWidthAndEnding) {
  EXPECT_EQ(foreground_reply("\033]10;rgb:0000/0000/0000\007"), (Rgb{0, 0, 0}));
  EXPECT_EQ(foreground_reply("\033]10;rgb:ffff/8080/0000\033\\"), (Rgb{255, 128, 0}));
  // Each channel is scaled by its own width: the single digit a is 10 of 15, so 10 * 255 / 15 =
  // 170.
  EXPECT_EQ(foreground_reply("\033]10;rgb:FF/0/a\007"), (Rgb{255, 0, 170}));
  EXPECT_EQ(foreground_reply("\033]10;rgb:e5e5/e5e5/e5e5\007"), (Rgb{229, 229, 229}));
}

TEST(ColourReply, RefusesWhatIsNoForegroundAnswer) {
  for (const std::string reply :
       {"", "\033[?62;4c", "\033]11;rgb:ffff/ffff/ffff\007", "\033]10;rgb:ffff/ffff\007",
        "\033]10;rgb:ffff/ffff/ffff", "\033]10;rgb:fffff/0/0\007", "\033]10;rgb:/0/0\007",
        "\033]10;rgb:gg/0/0\007", "\033]10;rgb:0/0/0/0\007", "\033]10;?\007"}) {
    EXPECT_FALSE(foreground_reply(reply).has_value()) << reply.substr(1);
  }
}

}  // namespace
}  // namespace qv
