/*
 * Feeds bytes with made-up times to KeyDecoder and checks the events that come out. Most tests are
 * tables of Case: run_cases gives each case a new decoder over one shared KeyMap, and run plays
 * the steps against a local clock and writes the events as short strings. Time reaches the decoder
 * only as an argument of feed and tick, so nothing here sleeps. The other tests drive the decoder,
 * the map or the help text directly, and the last one uses pseudo-random bytes.
 */
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/host_key_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace qv {
namespace {

using namespace std::chrono_literals;

// A test's input: bytes arriving together, or a pause with nothing arriving.
struct Step {
  std::string bytes;
  // Passes after the bytes of the same step, not before them.
  Millis pause{0};
};
// A plain literal ends at its first zero byte, so cases that send NUL build the string with an
// explicit length, as in std::string("\0\x01\x1a", 3).
Step in(std::string bytes) {
  return {std::move(bytes), Millis{0}};
}
Step wait(Millis pause) {
  return {{}, pause};
}

// What came out, written compactly: "K:A9" for a key, "B" for the break, "I" for ignored input.
std::vector<std::string> run(KeyDecoder& decoder, const std::vector<Step>& steps) {
  Millis now{1000};
  for (const Step& step : steps) {
    // All bytes of a step carry the same time, so to the decoder they arrive at once.
    for (const char c : step.bytes) decoder.feed(static_cast<std::uint8_t>(c), now);
    // The tick follows every step, but after in() the clock has not moved, so a sequence split
    // over two in() steps is still joined. Only wait() lets time run out.
    now += step.pause;
    decoder.tick(now);
  }
  std::vector<std::string> out;
  // Events are collected after the last step. The result shows their order but not the step that
  // produced each, and bytes still pending at the end leave no trace in it.
  while (const auto key = decoder.next()) {
    switch (key->kind) {
      case DecodedKind::Key: {
        // "K:", two hex digits and the terminating zero take five of the eight bytes.
        char text[8];
        std::snprintf(text, sizeof text, "K:%02X", key->code);
        out.emplace_back(text);
        break;
      }
      case DecodedKind::Break:
        out.emplace_back("B");
        break;
      case DecodedKind::Ignored:
        out.emplace_back("I");
        break;
      case DecodedKind::KeyMap:
        out.emplace_back("M");
        break;
      case DecodedKind::Screenshot:
        out.emplace_back("S");
        break;
    }
  }
  return out;
}

struct Case {
  std::string_view name;
  std::vector<Step> steps;
  std::vector<std::string> out;
};

void run_cases(const KeyMap& map, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // A new decoder for each case keeps pending bytes from leaking into the next one; "not before
    // the timeout", for example, ends with an unsettled ESC.
    KeyDecoder decoder(map);
    EXPECT_EQ(run(decoder, c.steps), c.out) << c.name;
  }
}

// Taken from the decoder so that the boundary cases follow its default. A pause of exactly this
// length settles what is pending, while one a millisecond shorter does not.
const Millis timeout = KeyDecoder::default_escape_timeout;

// With no terminfo lookup given, the codes come from the built-in sequences. A shifted key has the
// plain key's code plus 0x40: F1 is 0x97 and Shift-F1 0xD7, Up is 0xA5 and Shift-Up 0xE5. CSI 25~
// is taken as Shift-F3, 0x99 + 0x40 = 0xD9.
TEST(KeyDecoder, PcKeyboardWithoutTerminfo) {
  const KeyMap map = pc_key_map({});
  run_cases(
      map,
      {
          {"plain text", {in("aZ~ \r")}, {"K:61", "K:5A", "K:7E", "K:20", "K:0D"}},
          {"Null and control keys", {in(std::string("\0\x01\x1a", 3))}, {"K:00", "K:01", "K:1A"}},
          {"both backspaces are DELETE", {in("\x7f\b")}, {"K:7F", "K:7F"}},
          {"Ctrl-C is the break", {in("\x03")}, {"B"}},
          {"function keys", {in("\033OP\033[15~\033[24~")}, {"K:97", "K:9B", "K:A2"}},
          {"old xterm and Linux console F-keys",
           {in("\033[11~\033[[A\033[[E")},
           {"K:97", "K:97", "K:9B"}},
          {"shifted function keys",
           {in("\033[1;2P\033O2Q\033[15;2~\033[24;2~\033[25~")},
           {"K:D7", "K:D8", "K:DB", "K:E2", "K:D9"}},
          {"page, insert and delete keys",
           {in("\033[5~\033[6~\033[2~\033[3~\033[2;5~\033[3;5~")},
           {"K:96", "K:95", "K:A3", "K:E3", "K:A4", "K:E4"}},
          {"cursor keys in both modes",
           {in("\033[A\033OB\033[C\033OD\033[H\033OF")},
           {"K:A5", "K:A6", "K:A7", "K:A8", "K:A9", "K:AA"}},
          {"Home and End variants",
           {in("\033[1~\033[7~\033[4~\033[8~")},
           {"K:A9", "K:A9", "K:AA", "K:AA"}},
          {"shifted cursor keys",
           {in("\033[1;2A\033[b\033[1;2H\033[1;2F")},
           {"K:E5", "K:E6", "K:E9", "K:EA"}},
          {"keypad in application mode",
           {in("\033Op\033Oy\033Om\033On\033OM\033Ok")},
           {"K:B0", "K:B9", "K:AD", "K:AE", "K:8D", "K:2B"}},
          {"keypad 5 with NumLock off", {in("\033[E")}, {"K:B5"}},
      });
}

// A modifier of 2 adds 0x40 to the plain key's code, so CSI 6;2~ gives 0x95 + 0x40 = 0xD5 without
// an entry of its own. CSI 3~ already gives 0xE3, which has that bit set, so Shift on it is
// ignored. A "$" can end rxvt's Shift form or stand before a final byte, as in the DECRQM reply
// further down, hence the wait after it.
TEST(KeyDecoder, ModifiersAreParsedGenerically) {
  const KeyMap map = pc_key_map({});
  run_cases(
      map,
      {
          {"Shift on a key given plain only", {in("\033[6;2~\033[1;2E")}, {"K:D5", "K:F5"}},
          {"explicit no-modifier and leading zeros",
           {in("\033[15;1~\033[015~\033[1;1A")},
           {"K:9B", "K:9B", "K:A5"}},
          {"rxvt Ctrl and Shift forms",
           {in("\033[3^\033[23"), in("$"), wait(timeout)},
           {"K:E4", "K:E1"}},
          {"other modifiers on known keys mean nothing", {in("\033[15;5~\033[1;3A")}, {"I", "I"}},
          {"Shift on a code that is shifted already", {in("\033[3;2~")}, {"I"}},
          {"cursor movement is no key", {in("\033[2A\033[12;40R")}, {"I", "I"}},
      });
}

// What the timeout makes of a beginning depends on how far it got. ESC alone, or ESC with just the
// introducer, comes out as the keys typed, but once a parameter has followed, as in CSI 15, the
// whole piece becomes one ignored event. Ctrl-C does not wait: it cuts the pending bytes off by
// the same distinction, and the break comes after them.
TEST(KeyDecoder, LoneEscapeIsSettledByTheTimeout) {
  const KeyMap map = pc_key_map({});
  run_cases(
      map,
      {
          {"ESC alone", {in("\033"), wait(timeout)}, {"K:1B"}},
          {"not before the timeout", {in("\033"), wait(timeout - 1ms)}, {}},
          {"ESC, pause, hex digits stay ESC and digits",
           {in("\033"), wait(timeout), in("1B")},
           {"K:1B", "K:31", "K:42"}},
          {"ESC and a hex digit at once are no Alt key",
           {in("\0331"), in("a")},
           {"K:1B", "K:31", "K:61"}},
          {"ESC ESC", {in("\033\033"), wait(timeout)}, {"K:1B", "K:1B"}},
          {"ESC then a function key at once", {in("\033\033[19~")}, {"K:1B", "K:9E"}},
          {"ESC [ alone is ESC and [", {in("\033["), wait(timeout)}, {"K:1B", "K:5B"}},
          {"ESC O alone is ESC and O", {in("\033O"), wait(timeout)}, {"K:1B", "K:4F"}},
          {"ESC P alone is ESC and P", {in("\033P"), wait(timeout)}, {"K:1B", "K:50"}},
          {"unknown Alt key is ESC and the key", {in("\033z")}, {"K:1B", "K:7A"}},
          {"Alt-Enter", {in("\033\r")}, {"K:1B", "K:0D"}},
          {"a late byte settles the ESC by itself",
           {in("\033"), wait(100ms), in("[A")},
           {"K:1B", "K:5B", "K:41"}},
          {"a broken-off CSI is swallowed", {in("\033[15"), wait(timeout), in("x")}, {"I", "K:78"}},
          {"Ctrl-C after ESC", {in("\033\x03")}, {"K:1B", "B"}},
          {"Ctrl-C inside a sequence", {in("\033[1\x03")}, {"I", "B"}},
      });
}

// The codes run on through the letters with a gap at o and p: g is 0x96, n is 0x9D, q goes on with
// 0x9E and u ends at 0xA2. ESC O and ESC P begin longer sequences, so the capitals of the skipped
// letters could not serve as Shift forms. The other capitals add 0x40, so G is 0x96 + 0x40 = 0xD6.
TEST(KeyDecoder, AltLettersAreTheSecondWayToFunctionKeys) {
  const KeyMap map = pc_key_map({});
  run_cases(map, {
                     {"Alt-g to Alt-u, skipping o and p",
                      {in("\033g\033h\033n\033q\033u")},
                      {"K:96", "K:97", "K:9D", "K:9E", "K:A2"}},
                     {"with Shift", {in("\033G\033Q\033U")}, {"K:D6", "K:DE", "K:E2"}},
                     {"Alt-o is no function key", {in("\033o")}, {"K:1B", "K:6F"}},
                     {"HELP and S-HELP", {in("\033v\033V")}, {"K:95", "K:D5"}},
                 });
  // No hexadecimal digit may be an Alt key: ESC and a digit run together must stay two keys.
  for (const char c : std::string_view("0123456789abcdefABCDEF")) {
    EXPECT_FALSE(map.find(std::string{'\033', c})) << c;
  }
}

// Alt-? (and Alt-/) asks for the key map; it is no key of the program, and an ESC typed alone
// before a "?" stays two keys. On an H19 keyboard ESC ? begins the keypad's codes.
TEST(KeyDecoder, TheKeyMapKeyIsTheHostsOwn) {
  run_cases(pc_key_map({}),
            {
                {"Alt-? and Alt-/", {in("\033?\033/")}, {"M", "M"}},
                {"Alt-w takes a screenshot", {in("\033w")}, {"S"}},
                {"ESC, then ? later", {in("\033"), wait(timeout), in("?")}, {"K:1B", "K:3F"}},
                {"? alone", {in("?/")}, {"K:3F", "K:2F"}},
            });
  // ESC w keeps its meaning on both keyboards; only the key map key gives way to the keypad.
  run_cases(h19_key_map(), {{"keypad", {in("\033?p")}, {"K:B0"}}, {"ESC w", {in("\033w")}, {"S"}}});
  // This map starts without entries. Keys and the map key share one set of sequences in which the
  // first entry wins, so the order of the calls below matters.
  KeyMap map(HostKeyboard::Pc);
  EXPECT_TRUE(map.add("\033a", 0x96));
  EXPECT_FALSE(map.add_map_key("\033a"));  // a key's sequence stays the key
  // Refused although the map holds no key for it.
  EXPECT_FALSE(map.add_map_key("\033[5~"));
  EXPECT_FALSE(map.add_map_key("?"));
  EXPECT_TRUE(map.add_map_key("\033?"));
  EXPECT_FALSE(map.add("\033?", 0x97));  // and the map key stays the map key
}

// Each swallowed sequence or character gives exactly one ignored event, and a key placed after it
// shows that normal decoding has resumed. The 0xA9 that ends a two-byte character is also the code
// of Home, so passing it through would press a key. A character cut short by ASCII is ignored by
// itself and the ASCII byte still counts. The literal before that "A" is split because the hex
// escape would otherwise take the letter as a further digit.
TEST(KeyDecoder, RepliesUnknownSequencesAndUtf8AreSwallowed) {
  const KeyMap map = pc_key_map({});
  run_cases(map,
            {
                {"DA reply", {in("\033[?62;4;22c")}, {"I"}},
                {"cell size reply", {in("\033[6;18;9t")}, {"I"}},
                {"XTSMGRAPHICS reply", {in("\033[?2;0;1000;1000S")}, {"I"}},
                {"DECRQM reply with intermediate", {in("\033[?2026;2$y")}, {"I"}},
                {"unknown CSI", {in("\033[99~\033[Z")}, {"I", "I"}},
                {"unknown SS3", {in("\033OZ")}, {"I"}},
                {"OSC ended by BEL",
                 {in("\033]11;rgb:0000/0000/0000\a"
                     "a")},
                 {"I", "K:61"}},
                {"DCS ended by ST", {in("\033P>|xterm(380)\033\\b")}, {"I", "K:62"}},
                {"APC graphics reply", {in("\033_Gi=1;OK\033\\")}, {"I"}},
                {"string cut by another ESC", {in("\033Pabc\033[A")}, {"I", "K:A5"}},
                {"two-byte UTF-8", {in("caf\xC3\xA9!")}, {"K:63", "K:61", "K:66", "I", "K:21"}},
                {"UTF-8 whose bytes look like keys",
                 {in("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80")},
                 {"I", "I", "I"}},
                {"stray and invalid high bytes", {in("\x80\xC0\xFF")}, {"I", "I", "I"}},
                {"UTF-8 broken by ASCII",
                 {in("\xE2\x82"
                     "A")},
                 {"I", "K:41"}},
                {"UTF-8 broken off by the timeout", {in("\xE2"), wait(timeout)}, {"I"}},
                {"Alt and a non-ASCII character", {in("\033\xC3\xA9")}, {"K:1B", "I"}},
                {"an endless CSI", {in("\033[" + std::string(500, '1') + "~x")}, {"I", "K:78"}},
            });
}

TEST(KeyDecoder, KeepsWhatItSwallowedWithinBounds) {
  KeyDecoder decoder(pc_key_map({}));
  for (const char c : std::string_view("\033[?62;4c")) decoder.feed(c, Millis{0});
  const auto key = decoder.next();
  ASSERT_TRUE(key);
  // A short sequence is kept whole, from its ESC to its final byte.
  EXPECT_EQ(*key, DecodedKey::ignored("\033[?62;4c"));

  // 1005 bytes in all: four to open the string, a thousand letters and the BEL.
  const std::string title = "\033]0;" + std::string(1000, 't') + "\a";
  for (const char c : title) decoder.feed(static_cast<std::uint8_t>(c), Millis{0});
  const auto long_one = decoder.next();
  ASSERT_TRUE(long_one);
  EXPECT_EQ(long_one->kind, DecodedKind::Ignored);
  // Only the front is kept. The surplus is dropped, and the empty queue checked next shows that it
  // did not spill out as "t" keys either.
  EXPECT_EQ(long_one->bytes, title.substr(0, max_sequence_length));
  EXPECT_FALSE(decoder.next());
}

// A deadline exists only while bytes are pending, and it tells the caller when a tick is due.
TEST(KeyDecoder, DeadlineFollowsTheLastByte) {
  KeyDecoder decoder(pc_key_map({}));
  EXPECT_FALSE(decoder.deadline());
  decoder.feed(0x1B, Millis{100});
  EXPECT_EQ(decoder.deadline(), Millis{100} + KeyDecoder::default_escape_timeout);
  decoder.feed('[', Millis{110});
  // Counted from the "[" at 110, not from the ESC at 100: every further byte of an open sequence
  // restarts the wait.
  EXPECT_EQ(decoder.deadline(), Millis{110} + KeyDecoder::default_escape_timeout);
  decoder.feed('A', Millis{111});
  // The final byte completes the sequence, so there is nothing left to time out.
  EXPECT_FALSE(decoder.deadline());
}

TEST(KeyDecoder, TerminfoStringsComeFirst) {
  // The transparent comparator lets find take the string_view of a capability name without
  // building a string.
  const std::map<std::string, std::string, std::less<>> terminfo = {
      {"kf1", "\033[11~"},   // another F1
      {"kf5", "\033[15~"},   // the same as the fallback
      {"kf13", "\033[25~"},  // rxvt-style: taken as Shift-F1 since terminfo comes first
      {"kbs", "\b"},         // Backspace is DELETE in any case
      {"kcub1", "\b"},       // and so cannot become Left
      {"kend", "\033[K"},    // an odd string, but the terminal's word
      {"kich1", "\033abc"},  // not ECMA-48 at all
  };
  // A name that is absent yields nullopt, and the built-in sequences fill the gap. Where both
  // speak, terminfo wins: CSI 25~ is 0xD7 here but 0xD9 in the table without terminfo.
  const KeyMap map = pc_key_map([&](std::string_view capname) -> std::optional<std::string> {
    const auto found = terminfo.find(capname);
    if (found == terminfo.end()) return std::nullopt;
    return found->second;
  });
  // The last two cases differ in how the match fails. A prefix that times out is given back as the
  // keys typed, while a byte that fits no entry turns the whole run, "d" included, into one
  // ignored event.
  run_cases(map,
            {
                {"terminfo strings",
                 {in("\033[11~\033[25~\033[K\033abc")},
                 {"K:97", "K:D7", "K:AA", "K:A3"}},
                {"fallbacks still there", {in("\033OP\033[4~\033[2~")}, {"K:97", "K:AA", "K:A3"}},
                {"backspace", {in("\b\x7f")}, {"K:7F", "K:7F"}},
                {"a prefix of a terminfo string, then a pause",
                 {in("\033ab"), wait(timeout)},
                 {"K:1B", "K:61", "K:62"}},
                {"a wrong continuation", {in("\033abd")}, {"I"}},
            });
}

// A refused add leaves the map as it was: CSI A is turned down with the code 0x03 and accepted
// later with 0xA5.
TEST(KeyDecoder, KeyMapRefusesWhatNoKeySends) {
  KeyMap map(HostKeyboard::Pc);
  EXPECT_FALSE(map.add("", 0x97));
  EXPECT_FALSE(map.add("a", 0x97));         // printable bytes are keys themselves
  EXPECT_FALSE(map.add("\033", 0x97));      // a lone ESC is ESC
  EXPECT_FALSE(map.add("\x03", 0x97));      // Ctrl-C is the break
  EXPECT_FALSE(map.add("\033[A", 0x03));    // and never a key code
  EXPECT_FALSE(map.add("\xC3\xA9", 0x97));  // bytes from 0x80 up
  EXPECT_FALSE(map.add("\033[\b", 0x97));   // controls inside a sequence
  EXPECT_FALSE(map.add("x\033", 0x97));
  // One byte over the limit, since the ESC counts too.
  EXPECT_FALSE(map.add("\033" + std::string(max_sequence_length, 'x'), 0x97));
  EXPECT_TRUE(map.add("\033[A", 0xA5));
  EXPECT_FALSE(map.add("\033[A", 0xA6));  // the first code stays
  EXPECT_EQ(map.find("\033[A"), 0xA5);
  // A single control byte may stand for a key, unlike a single printable one.
  EXPECT_TRUE(map.add("\x1c", 0x7F));
}

// The same bytes mean other things here than on the PC map. ESC P and ESC O are whole keys instead
// of introducers, and NUL is the BREAK key, 0xAA, not 0x00. High bytes are still grouped as UTF-8:
// of the three sent, the stray 0xA9 is one event and the pair after it another.
TEST(KeyDecoder, H19Keyboard) {
  const KeyMap map = h19_key_map();
  run_cases(
      map,
      {
          {"F1 to F5 and the colour keys",
           {in("\033S\033W\033P\033Q\033R")},
           {"K:97", "K:9B", "K:9C", "K:9D", "K:9E"}},
          {"arrows and HOME",
           {in("\033A\033B\033C\033D\033H")},
           {"K:A5", "K:A6", "K:A7", "K:A8", "K:A9"}},
          {"line and character keys",
           {in("\033@\033O\033N\033L\033M")},
           {"K:A3", "K:A3", "K:E3", "K:A4", "K:E4"}},
          {"alternate keypad", {in("\033?p\033?y\033?n\033?M")}, {"K:B0", "K:B9", "K:AE", "K:8D"}},
          {"BACKSPACE, DELETE, RETURN, BREAK",
           {in(std::string("\b\x7f\r\0", 4))},
           {"K:7F", "K:7F", "K:0D", "K:AA"}},
          {"no ECMA-48 there: ESC [ is ESC and [", {in("\033[A")}, {"K:1B", "K:5B", "K:41"}},
          {"ESC ? alone", {in("\033?"), wait(timeout)}, {"K:1B", "K:3F"}},
          {"unknown keypad code", {in("\033?z")}, {"I"}},
          {"lone ESC", {in("\033"), wait(timeout), in("1b")}, {"K:1B", "K:31", "K:62"}},
          {"7-bit device: high bytes are no keys", {in("\xA9\xC3\xA9")}, {"I", "I"}},
          {"Ctrl-C", {in("\x03")}, {"B"}},
      });
}

TEST(KeyDecoder, HelpListsTheHostKeys) {
  // Stands in for the program's own naming of codes. Page Up and Alt-g both have the code 0x96, so
  // both rows must show F0, and the padding of that name must not remain at the end of a line.
  const auto lines = key_map_help_lines(HostKeyboard::Pc, [](std::uint8_t code) {
    return code == 0x96 ? std::string("F0      ") : std::string("code");
  });
  EXPECT_EQ(lines.at(0), "  F1              code");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  Page Up         F0"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  Alt-g           F0"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  Ctrl-C          break (cancel)"), lines.end());

  // The documented Alt forms are what the decoder does.
  KeyDecoder decoder(pc_key_map({}));
  int alt_rows = 0;
  for (const KeyHelpRow& row : key_map_help_rows(HostKeyboard::Pc)) {
    if (!row.host_key.starts_with("Alt-")) continue;
    ++alt_rows;
    const char letter = row.host_key.back();
    const bool shift = row.host_key.starts_with("Alt-Shift-");
    decoder.feed(0x1B, Millis{0});
    // Shifted rows still name the small letter, so the capital is computed: "g" is 0x67 and 0x67 -
    // 32 = 0x47 is "G". ESC and one letter complete a key, so no tick is needed before next().
    decoder.feed(static_cast<std::uint8_t>(shift ? letter - 32 : letter), Millis{0});
    EXPECT_EQ(decoder.next(), DecodedKey::key(row.code)) << row.host_key;
  }
  // Fourteen letters, g to n and q to v, each with and without Shift. The count also fails the
  // test if the prefix stops matching and the loop checks nothing.
  EXPECT_EQ(alt_rows, 28);
}

// The map of the key-map key fits the smallest window with its 24 rows and 80 columns, and says
// what the program's names are for the keys a PC keyboard does not label.
TEST(KeyDecoder, TheKeyMapScreenFitsTheSmallestWindow) {
  const auto lines = pc_key_map_screen([](std::uint8_t code) {
    return code == 0x96 ? std::string("F0      ") : code == 0x95 ? std::string("HELP") : "X";
  });
  EXPECT_LE(lines.size(), 24U);
  // Strictly below 80, so the last column stays free.
  for (const std::string& line : lines) EXPECT_LT(line.size(), 80U) << line;
  const auto has = [&lines](std::string_view text) {
    return std::any_of(lines.begin(), lines.end(),
                       [text](const std::string& line) { return line.find(text) != line.npos; });
  };
  EXPECT_TRUE(has(" Page Up            F0 "));
  EXPECT_TRUE(has(" Page Down          HELP "));
  EXPECT_TRUE(has("Any key goes back"));
}

// Random host input: no crash, nothing kept beyond its bound, and a code from 0x80 up only ever
// comes out of a sequence of the map, never from a high byte passed through.
TEST(KeyDecoder, RandomInputNeverPassesHighBytesThrough) {
  // A fixed seed, so every run feeds the same bytes and a failure can be repeated.
  std::mt19937 random(20240611);
  // Bytes that open, continue or end sequences; uniformly random bytes would seldom form one.
  const std::string alphabet = "\033[O;?P]\\\a~$^@0123456789ABCDPQRSpqyM";
  for (const HostKeyboard keyboard : {HostKeyboard::Pc, HostKeyboard::H19}) {
    // Without entries no sequence can yield a code from 0x80 up, so with the empty map any such
    // key must be a high byte that leaked. With a full map the two could not be told apart.
    for (const bool empty_map : {false, true}) {
      const KeyMap map = empty_map
                             ? KeyMap(keyboard)
                             : (keyboard == HostKeyboard::Pc ? pc_key_map({}) : h19_key_map());
      KeyDecoder decoder(map);
      Millis now{0};
      std::size_t fed = 0;
      std::size_t events = 0;
      for (int i = 0; i < 200000; ++i) {
        // One byte in four is arbitrary, one in four is high and half come from the alphabet.
        const unsigned pick = random() % 4;
        std::uint8_t byte = 0;
        if (pick == 0) {
          byte = static_cast<std::uint8_t>(random() % 256);
        } else if (pick == 1) {
          byte = static_cast<std::uint8_t>(0x80 + random() % 128);
        } else {
          byte = static_cast<std::uint8_t>(alphabet[random() % alphabet.size()]);
        }
        decoder.feed(byte, now);
        ++fed;
        now += Millis{random() % 8 == 0 ? 30 : 1};
        // Ticks are rare on purpose of coverage: many gaps are then noticed by feed alone.
        if (random() % 16 == 0) decoder.tick(now);
        while (const auto key = decoder.next()) {
          ++events;
          ASSERT_LE(key->bytes.size(), max_sequence_length);
          if (key->kind == DecodedKind::Key && key->code >= 0x80) {
            ASSERT_FALSE(empty_map) << "a high byte passed through: " << int{key->code};
          }
          // The byte 0x03 has to arrive as a break event. Events of other kinds compare as 0 and
          // pass.
          ASSERT_NE(key->kind == DecodedKind::Key ? key->code : 0, 0x03);
        }
      }
      // Settles whatever the last bytes left pending, so that no deadline may remain.
      decoder.tick(now + Millis{1000});
      while (decoder.next()) ++events;
      EXPECT_FALSE(decoder.deadline());
      // More than 25000 events from 200000 bytes, which rules out a decoder that passes the checks
      // by staying silent.
      EXPECT_GT(events, fed / 8);
    }
  }
}

}  // namespace
}  // namespace qv
