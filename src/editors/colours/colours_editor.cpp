/*
 * Runs the colour menus: a main page and a second-screen page, each listing eight pairs that can
 * be changed by key. Each page function draws its page, handles one key and returns the page to
 * show next, until one returns Page::leave. A chosen pair is checked digit by digit and then
 * written straight into the configuration image, so leaving a page discards nothing. Two switch
 * bytes steer the way in: one is questioned before the main page opens, the other before the
 * second page does.
 */
#include "editors/colours/colours_editor.h"

#include <algorithm>
#include <optional>
#include <string>

#include "console/common_texts.h"
#include "editors/colours/colour_pair.h"
#include "editors/colours/colour_texts.h"
#include "shell/session.h"

namespace qv {

namespace colours {
namespace {

// The page body with the names of the set's pairs written into it.
std::string page_with_pairs(std::span<const std::uint8_t> set) {
  // Works on a copy of the template. The names are as wide as the placeholders they overwrite, so
  // no line moves: a pair of 0x17 puts "White" at column 5 and "Blue" at column 13 of its line.
  std::string text(page_template);
  std::size_t line = 0;
  for (std::size_t k = 0; k < heading_lines + entry_count; ++k) {
    if (k >= heading_lines) {
      const std::size_t entry = k - heading_lines;
      // Ends the filling early if the set has fewer pairs than the page has lines, or if the names
      // would run past the text.
      if (entry >= set.size() || line + background_column + name_width > text.size()) break;
      const std::string_view fore = name(foreground(set[entry]));
      const std::string_view back = name(background(set[entry]));
      std::copy(fore.begin(), fore.end(),
                text.begin() + static_cast<long>(line + foreground_column));
      std::copy(back.begin(), back.end(),
                text.begin() + static_cast<long>(line + background_column));
    }
    const std::size_t lf = text.find('\n', line);
    if (lf == std::string::npos) break;
    line = lf + 1;
  }
  return text;
}

// What run shows next; leave ends its loop.
enum class Page : std::uint8_t { main, second, leave };

class ColoursEditor final : public Editor {
 public:
  explicit ColoursEditor(Session& session) : session_(session) {}

  void run() override {
    Console& console = session_.console;
    console.clear_screen();
    // While the colours found at entry are in use, the pages open only after the user agrees to
    // give that up. Any other answer leaves with the switch unchanged.
    if (image().byte(use_entry_colors_offset) != 0) {
      console.put_text(entry_colors_question);
      if (!console.ask_yes()) {
        console.clear_screen();
        return;
      }
      set_switch(use_entry_colors_offset, 0);
    }
    console.clear_screen();
    Page page = Page::main;
    while (page != Page::leave) page = page == Page::main ? main_page() : second_page();
  }

 private:
  ConfigImage& image() { return session_.config.image; }

  // Setting the modified flag belongs to each write into the image; change_pair does the same for
  // the pairs.
  void set_switch(std::uint16_t offset, std::uint8_t value) {
    image().set_byte(offset, value);
    session_.config.config_modified = true;
  }

  void show_page(std::string_view title, std::uint16_t set, std::string_view closing) {
    Console& console = session_.console;
    console.put_text(title);
    console.put_text(page_with_pairs(image().edat_span(set, entry_count)));
    console.put_text(closing);
  }

  // Asks for a new pair of entry k of the set at `set` and stores it; false when a digit was
  // refused, and then the entry keeps its pair.
  bool change_pair(int k, std::uint16_t set) {
    // The entry's position decides the rules: F0 to F2 take restricted pairs, F3 to F7 any two
    // different colours.
    const auto pair = k < restricted_entries ? choose_restricted() : choose_full();
    if (!pair) return false;
    image().set_byte(static_cast<std::uint16_t>(set + k), *pair);
    session_.config.config_modified = true;
    return true;
  }

  // Gives the new pair, or nothing as soon as a digit is refused. With foreground 5, backgrounds 1
  // and 4 pass, while 2 is refused because red is no part of Cyan.
  std::optional<std::uint8_t> choose_restricted() {
    Console& console = session_.console;
    console.put_text(foreground_prompt);
    console.put_text(restricted_foregrounds);
    const KeyResult fore = console.read_digit_key();
    // This test also keeps the index into restricted_backgrounds within 1 to 7.
    if (!fore.ok || !restricted_foreground_ok(fore.value)) return std::nullopt;
    // One-component foregrounds skip the second question: 4 gives the pair 0x04, Green on Black.
    if (background_implied(fore.value)) return make_pair(fore.value, black);
    console.put_text(background_prompt);
    console.put_text(restricted_backgrounds[fore.value]);
    const KeyResult back = console.read_digit_key();
    if (!back.ok || !restricted_background_ok(fore.value, back.value)) return std::nullopt;
    return make_pair(fore.value, back.value);
  }

  // Asks for both digits whatever the foreground is, since Black is allowed here and the
  // background need only differ from it.
  std::optional<std::uint8_t> choose_full() {
    Console& console = session_.console;
    console.put_text(foreground_prompt);
    console.put_text(full_foregrounds);
    const KeyResult fore = console.read_digit_key();
    if (!fore.ok || !full_foreground_ok(fore.value)) return std::nullopt;
    console.put_text(background_prompt);
    console.put_text(full_backgrounds[fore.value]);
    const KeyResult back = console.read_digit_key();
    if (!back.ok || !full_background_ok(fore.value, back.value)) return std::nullopt;
    return make_pair(fore.value, back.value);
  }

  // A refusal leaves the message on the top line and the page is drawn again below it.
  Page refuse(Page page) {
    session_.console.show_error_line(invalid_key_message);
    return page;
  }

  Page main_page() {
    Console& console = session_.console;
    show_page(main_title, main_colors_offset, main_closing);
    const KeyResult choice = console.read_menu_key(main_keys);
    if (!choice.ok) {
      // RETURN arrives as a choice that is not ok, so it has to be told apart from a wrong key
      // before the refusal.
      if (choice.value != key::ret) return refuse(Page::main);
      console.clear_screen();
      return Page::leave;
    }
    // Values 0 to 7 are the entries F0 to F7 and serve directly as offsets into the set.
    if (choice.value < entry_count) {
      if (!change_pair(choice.value, main_colors_offset)) return refuse(Page::main);
      console.clear_screen();
      return Page::main;
    }
    if (choice.value == entry_count) {  // F8: keep the colours found at entry
      set_switch(use_entry_colors_offset, 1);
      console.clear_screen();
      return Page::leave;
    }
    // F9: the second screen's own colours, once it no longer shares the main ones.
    if (image().byte(split_same_colors_offset) != 0) {
      console.put_text(split_colors_question);
      // Declining returns to the main page with the colours still shared; agreeing clears the
      // switch before the second page is drawn.
      if (!console.ask_yes()) {
        console.clear_screen();
        return Page::main;
      }
      set_switch(split_same_colors_offset, 0);
    }
    console.clear_screen();
    return Page::second;
  }

  Page second_page() {
    Console& console = session_.console;
    show_page(second_title, second_screen_colors_offset, second_closing);
    const KeyResult choice = console.read_menu_key(second_keys);
    if (!choice.ok) {
      if (choice.value != key::ret) return refuse(Page::second);
      console.clear_screen();
      // RETURN ends the whole editor from here; F8 is the way back to the main page.
      return Page::leave;
    }
    // With nine keys offered, the one value left after the entries is 8, so F8 needs no test of
    // its own.
    if (choice.value < entry_count) {
      if (!change_pair(choice.value, second_screen_colors_offset)) return refuse(Page::second);
      console.clear_screen();
      return Page::second;
    }
    // F8: the split screen shares the main colours again.
    set_switch(split_same_colors_offset, 1);
    console.clear_screen();
    return Page::main;
  }

  Session& session_;
};

}  // namespace
}  // namespace colours

std::unique_ptr<Editor> make_colours_editor(Session& session) {
  return std::make_unique<colours::ColoursEditor>(session);
}

}  // namespace qv
