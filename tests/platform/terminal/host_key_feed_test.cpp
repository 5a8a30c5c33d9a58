/*
 * Feeds raw terminal bytes through a pipe into HostKeyFeed and checks the input events that come
 * out. Most tests type everything, hang up, and collect events until End; the others call wait or
 * poll while the pipe is still open, where timing matters. Replies and the key map leave through
 * callbacks instead of events, so those tests check both ways out.
 */
#include "platform/terminal/host_key_feed.h"
#include "platform/terminal/host_key_tables.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

// The terminal's side of the keyboard: bytes written into a pipe that the feed reads.
class HostKeyFeedTest : public ::testing::Test {
 protected:
  HostKeyFeedTest() { EXPECT_EQ(::pipe(fds), 0); }
  ~HostKeyFeedTest() override {
    if (fds[1] >= 0) ::close(fds[1]);
    ::close(fds[0]);
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void hang_up() {
    ::close(fds[1]);
    // Marks the end as closed, so the destructor does not close the same descriptor twice.
    fds[1] = -1;
  }
  // Returns only at End, so hang_up has to come first or the last wait would have nothing to end
  // it.
  std::vector<InputEvent> all(HostKeyFeed& feed) {
    std::vector<InputEvent> events;
    for (;;) {
      const InputEvent e = feed.wait();
      if (e.kind == InputKind::End) return events;
      events.push_back(e);
    }
  }
  int fds[2] = {-1, -1};
};

TEST_F(HostKeyFeedTest, SequencesBecomeKeyCodes) {
  HostKeyFeed feed(fds[0], pc_key_map({}));
  type("\x1bOQ\x1b[24~a\x7f\x03");
  hang_up();
  const auto events = all(feed);
  ASSERT_EQ(events.size(), 5U);
  EXPECT_EQ(events[0].code, 0x98);  // F2
  EXPECT_EQ(events[1].code, 0xA2);  // F12
  EXPECT_EQ(events[2].code, 'a');
  EXPECT_EQ(events[3].code, 0x7F);
  EXPECT_EQ(events[4].kind, InputKind::Break);
}

TEST_F(HostKeyFeedTest, ALoneEscIsSettledByTheTimeout) {
  HostKeyFeed feed(fds[0], pc_key_map({}));
  type("\x1b");
  const InputEvent esc = feed.wait();  // nothing follows: the wait ends at the timeout
  EXPECT_EQ(esc.kind, InputKind::Key);
  EXPECT_EQ(esc.code, 0x1B);
  // Esc has already been delivered, so these two characters are keys of their own and not the rest
  // of a sequence.
  type("1b");
  hang_up();
  const auto rest = all(feed);
  ASSERT_EQ(rest.size(), 2U);
  EXPECT_EQ(rest[0].code, '1');
  EXPECT_EQ(rest[1].code, 'b');
}

TEST_F(HostKeyFeedTest, RepliesAndForeignTextAreNoKeys) {
  HostKeyFeed feed(fds[0], pc_key_map({}));
  std::vector<std::string> replies;
  feed.on_reply = [&](const std::string& r) { replies.push_back(r); };
  type("\x1b[?62;4;22c\xc3\xa9x");
  hang_up();
  const auto events = all(feed);
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].code, 'x');
  ASSERT_FALSE(replies.empty());
  EXPECT_EQ(replies[0], "\x1b[?62;4;22c");
}

// The map key shows the map and the next key (Ctrl-C too) only takes it away; keys after that
// are keys again. Without a taker the map key is nothing.
TEST_F(HostKeyFeedTest, TheMapKeyShowsTheMapUntilTheNextKey) {
  HostKeyFeed feed(fds[0], pc_key_map({}));
  std::vector<bool> map_shown;
  feed.on_key_map = [&](bool shown) { map_shown.push_back(shown); };
  // Both Esc ? and Esc / are map keys here. The third map is opened by Esc / and taken away by the
  // Esc ? after it, which opens no new one, so y arrives as a key.
  type("\x1b?x\x1b?\x03\x1b/\x1b?y");
  hang_up();
  const auto events = all(feed);
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].code, 'y');
  EXPECT_EQ(map_shown, (std::vector<bool>{true, false, true, false, true, false}));

  int fds2[2];
  ASSERT_EQ(::pipe(fds2), 0);
  HostKeyFeed plain(fds2[0], pc_key_map({}));
  ASSERT_EQ(::write(fds2[1], "\x1b?z", 3), 3);
  ::close(fds2[1]);
  const InputEvent z = plain.wait();
  EXPECT_EQ(z.code, 'z');
  EXPECT_EQ(plain.wait().kind, InputKind::End);
  ::close(fds2[0]);
}

TEST_F(HostKeyFeedTest, NothingTypedAheadWhenIdle) {
  HostKeyFeed feed(fds[0], pc_key_map({}));
  // The write end is open but nothing has been typed, so poll must return empty at once instead of
  // waiting.
  EXPECT_FALSE(feed.poll().has_value());
  type("z");
  const auto ahead = feed.poll();
  ASSERT_TRUE(ahead.has_value());
  EXPECT_EQ(ahead->code, 'z');
}

}  // namespace
}  // namespace qv
