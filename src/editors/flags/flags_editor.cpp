/*
 * Runs the flag menu: changing flags page by page, saving the flag block to a file and restoring
 * it. A key press flips the flag's byte directly in the session's image and marks the
 * configuration modified, and the page is then drawn again from the image, so no working copy
 * exists and there is nothing to confirm or undo. Save and restore work on the same block and
 * share one remembered file name.
 */
#include "editors/flags/flags_editor.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "console/common_texts.h"
#include "console/region_files.h"
#include "console/save_files.h"
#include "editors/flags/flag_texts.h"
#include "image/area_table.h"
#include "image/flag_block.h"
#include "platform/os/fcb.h"
#include "shell/session.h"

namespace qv {

namespace {

using flags::FlagPage;

// The page text with each flag line's state filled in from its byte.
std::string page_with_states(const FlagPage& page, std::span<const std::uint8_t> states) {
  // Works on a copy because the page text is constant. Both state words are three characters long,
  // like the "XXX" they replace, so filling one in does not move the lines after it.
  std::string text(page.text);
  std::size_t line = 0;
  for (std::size_t k = 0; k < page.count && k < states.size(); ++k) {
    if (line + flags::state_column + 3 > text.size()) break;
    const std::string_view state = states[k] != 0 ? flags::state_on : flags::state_off;
    std::copy(state.begin(), state.end(),
              text.begin() + static_cast<long>(line + flags::state_column));
    const std::size_t lf = text.find('\n', line);
    if (lf == std::string::npos) break;
    line = lf + 1;
  }
  return text;
}

// Holds the session by reference, so the session must outlive the editor.
class FlagsEditor final : public Editor {
 public:
  explicit FlagsEditor(Session& session) : session_(session) {}

  void run() override {
    // The order must follow the menu text: F0 changes, F1 saves, F2 restores.
    const std::array<MenuHandler, 3> handlers = {
        [this] { change_flags(); }, [this] { save_flags(); }, [this] { restore_flags(); }};
    session_.console.run_menu(flags::flag_menu_text, handlers);
  }

 private:
  void change_flags() {
    // Offset of the page's first flag. It grows by each page's count, so page 3 starts 10 + 13 =
    // 23 bytes into the block and its F2 is byte 25.
    std::uint16_t first = flags::block_offset;
    for (const FlagPage& page : flags::flag_pages) {
      if (!run_page(page, first)) {
        // run_page leaves its page standing when input ends, so the screen is cleared here and the
        // remaining pages are skipped.
        session_.console.clear_screen();
        return;
      }
      first = static_cast<std::uint16_t>(first + page.count);
    }
  }

  // Shows one page until RETURN, which leaves the screen cleared; false when input ended on it.
  bool run_page(const FlagPage& page, std::uint16_t first) {
    Console& console = session_.console;
    ConfigImage& image = session_.config.image;
    console.clear_screen();
    for (;;) {
      // The states are read afresh on each pass, which is how a flip made below becomes visible.
      console.put_text(page_with_states(page, image.edat_span(first, page.count)));
      const auto code = console.read_direct_key();
      if (!code) return false;
      if (*code == key::ret) {
        console.clear_screen();
        return true;
      }
      // Keys past the page's last flag are refused here; otherwise they would reach into the next
      // page's flags.
      if (*code >= key::f0 && *code < key::f0 + page.count) {
        const auto offset = static_cast<std::uint16_t>(first + (*code - key::f0));
        // Flips bit 0, so 0 becomes 1 and 1 becomes 0.
        image.set_byte(offset, static_cast<std::uint8_t>(image.byte(offset) ^ 1));
        session_.config.config_modified = true;
        console.clear_screen();
        continue;
      }
      console.show_error_line(invalid_key_message);
    }
  }

  // Worked out anew for each save or restore instead of being kept in the editor.
  TargetAddr block_addr() const { return edat_addr(session_.config.image, flags::block_offset); }

  // The block never changes size, so its restore has no fatal case.
  static constexpr SaveFileTexts file_texts{.save_prompt = flags::save_prompt,
                                            .save_failed = flags::save_failed,
                                            .restore_prompt = flags::restore_prompt,
                                            .restore_failed = flags::restore_failed};

  void save_flags() {
    save_file(session_.console, session_.region_files, file_name_, block_addr(),
              flags::block_length, file_texts);
  }

  void restore_flags() {
    restore_file(session_.console, session_.region_files, file_name_, block_addr(),
                 flags::block_length, flags::block_length, file_texts);
  }

  Session& session_;
  // The last name used, offered by every later flag save or restore of the run.
  FcbName file_name_ = FcbName::from(flags::default_file_name);
};

}  // namespace

std::unique_ptr<Editor> make_flags_editor(Session& session) {
  return std::make_unique<FlagsEditor>(session);
}

}  // namespace qv
