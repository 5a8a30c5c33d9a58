// Writes a seed corpus for every fuzz target, made with the demonstration generator:
// fuzz_seeds FOLDER makes FOLDER/<target>/ with a few inputs each.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/config_text.h"
#include "app/key_script.h"
#include "demo_exe/demo_exe.h"
#include "editors/editor_list.h"
#include "harness/inputs.h"
#include "harness/program_driver.h"
#include "image/area_table.h"
#include "platform/device/key_codes.h"
#include "support/image_fixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using namespace qv;
using namespace qv::fuzz;

// One target's folder of numbered inputs. The count starts at 0 in each object, so a target needs
// a single Corpus for all its seeds: a second one would write over seed-0 onwards. Running the
// program again replaces the same names in the same way.
class Corpus {
 public:
  Corpus(const fs::path& folder, std::string_view target) : folder_(folder / target) {
    fs::create_directories(folder_);
  }
  void add(const Bytes& bytes) {
    std::ofstream out(folder_ / ("seed-" + std::to_string(count_++)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // A string literal passed here ends at its first zero byte; inputs that hold zeros have to come
  // as Bytes.
  void add(std::string_view text) { add(Bytes(text.begin(), text.end())); }

 private:
  fs::path folder_;
  int count_ = 0;
};

// Five keys for each of 12 function keys, 60 in all, which stays below the 255 that the count byte
// of put_counted can state.
Bytes function_key_tour() {
  Bytes keys;
  for (int sub = 0; sub < 12; ++sub) {
    keys.push_back(key::f(sub));
    keys.push_back(key::f(0));
    keys.push_back('1');
    keys.push_back(key::ret);
    keys.push_back(key::ret);
  }
  return keys;
}

// These inputs are bare executables with no leading byte: the default one, one with only its size
// changed, and one with both its size and its edat_index changed.
void load_seeds(const fs::path& folder) {
  Corpus corpus(folder, "load_tour");
  corpus.add(demo::make_demo_exe());
  demo::Options small;
  small.file_size = 20512;
  corpus.add(demo::make_demo_exe(small));
  demo::Options late;
  late.edat_index = 13000;
  late.file_size = 181 * 512;
  corpus.add(demo::make_demo_exe(late));
}

void area_seeds(const fs::path& folder) {
  Corpus corpus(folder, "area");
  const Configuration config = test::load_image();
  const Bytes tour = function_key_tour();
  for (std::size_t area = 0; area < edat::areas; ++area) {
    // Laid out as the area target reads it: area number, counted keys, then everything left as
    // contents. The number is below edat::areas, so the target's modulo leaves it as it is, and
    // the seed puts an area's own delivered contents back.
    Bytes input = {static_cast<std::uint8_t>(area)};
    put_counted(input, tour);
    const auto contents = area_bytes(config.image, static_cast<edat::Area>(area));
    input.insert(input.end(), contents.begin(), contents.end());
    corpus.add(input);
  }
}

// The delivered areas and each field's delivered bytes of the fixed part for the dump kind, and
// the delivered dump, whole and a section at a time, for the text kind.
void config_text_seeds(const fs::path& folder) {
  Corpus corpus(folder, "config_text");
  const Configuration config = test::load_image();
  for (std::size_t area = 0; area < edat::areas; ++area) {
    Bytes input = {0, static_cast<std::uint8_t>(area)};
    const auto contents = area_bytes(config.image, static_cast<edat::Area>(area));
    input.insert(input.end(), contents.begin(), contents.end());
    corpus.add(input);
  }
  const std::vector<ConfigSection> sections = config_sections(editor_list());
  std::size_t first = 0;
  for (const ConfigSection& section : sections) {
    for (const ConfigField& field : section.fields) {
      if (field.area) continue;
      Bytes input = {4, static_cast<std::uint8_t>(first & 0xFF),
                     static_cast<std::uint8_t>(first >> 8)};
      const auto bytes = config.image.edat_span(field.offset, field.length);
      input.insert(input.end(), bytes.begin(), bytes.end());
      corpus.add(input);
      first += field.length;
    }
  }
  const std::string whole = "\x01" + dump_text(sections, config.image);
  corpus.add(whole);
  for (std::size_t at = whole.find("\n["); at != std::string::npos;) {
    const std::size_t next = whole.find("\n[", at + 1);
    corpus.add("\x01" + whole.substr(at + 1, next == std::string::npos ? next : next - at));
    at = next;
  }
}

// The delivered areas and fixed part for the dump kind of the JSON target, as for the text's,
// and the delivered JSON dump, whole, a section at a time and on one line, for its JSON kind.
void config_json_seeds(const fs::path& folder) {
  Corpus corpus(folder, "config_json");
  const Configuration config = test::load_image();
  for (std::size_t area = 0; area < edat::areas; ++area) {
    Bytes input = {0, static_cast<std::uint8_t>(area)};
    const auto contents = area_bytes(config.image, static_cast<edat::Area>(area));
    input.insert(input.end(), contents.begin(), contents.end());
    corpus.add(input);
  }
  const std::vector<ConfigSection> sections = config_sections(editor_list());
  corpus.add("\x01" + dump_json(sections, config.image, "QV.EXE"));
  corpus.add("\x01" + dump_json(sections, config.image, "QV.EXE", {}, true));
  for (const ConfigSection& section : sections) {
    corpus.add("\x01" + dump_json(sections, config.image, "QV.EXE", section.name));
  }
}

// Every prompt that saves a file when FUZZ.SAV is typed there gives a seed: the path to it and
// the file, so that the fuzzer starts from real files of every kind at the prompt next to it.
void restore_seeds(const fs::path& folder) {
  Corpus corpus(folder, "restore");
  const Bytes demo = demo::make_demo_exe();
  const auto editors = editor_list();
  for (std::size_t e = 0; e < editors.size(); ++e) {
    for (int first = 0; first < 12; ++first) {
      // A second key of -1 stands for a path of one key, so each editor gets 12 * 13 = 156 runs.
      for (int second = -1; second < 12; ++second) {
        Bytes path = {key::f(first)};
        if (second >= 0) path.push_back(key::f(second));
        // A new driver for each path keeps its files apart; otherwise a FUZZ.SAV left by an
        // earlier path would be taken for this one's. Its checks hold here too, so a failing one
        // aborts the seed maker.
        ProgramDriver driver;
        driver.files().put("QV.EXE", demo);
        Visit visit{editors[e].entry, {}};
        for (const std::uint8_t k : path) visit.keys.push_back(InputEvent::key(k));
        for (const char c : std::string_view("FUZZ.SAV\r")) {
          visit.keys.push_back(InputEvent::key(static_cast<std::uint8_t>(c)));
        }
        driver.run(std::span(&visit, 1));
        const auto* saved = driver.files().find("FUZZ.SAV");
        // No such file means that the path led to no prompt that saves, and the name was typed as
        // ordinary keys.
        if (saved == nullptr) continue;
        // The restore is as a rule the next key of the same menu.
        for (int step = 0; step < 2; ++step) {
          // The editor's index in the list, not its entry number.
          Bytes input = {static_cast<std::uint8_t>(e)};
          Bytes next = path;
          // Step 0 keeps the path that saved the file, and step 1 raises its last key code by one,
          // so each saved file gives two seeds.
          next.back() = static_cast<std::uint8_t>(next.back() + step);
          put_counted(input, next);
          input.insert(input.end(), saved->begin(), saved->end());
          corpus.add(input);
        }
      }
    }
  }
}

void key_script_seeds(const fs::path& folder) {
  Corpus corpus(folder, "key_script");
  corpus.add(key_script_help());
  corpus.add("CR F8 S-F3 HOME \"Hello, world\" ^C 0x1B # comment\nKey5 S-HOME ctrl-z\n");
  // Here the # and a double quote stand inside quoted text, where the script above has a bare #
  // before its comment.
  corpus.add("\"\\\"\" \"#\" 0x23 Blank Null TAB LF BS DELLINE Up\n");
}

void h19_seeds(const fs::path& folder) {
  Corpus corpus(folder, "h19_stream");
  ProgramDriver driver;
  driver.files().put("QV.EXE", demo::make_demo_exe());
  const std::vector<Visit> tour = tour_of_every_editor();
  // The output has to be asked for: without the true it is discarded and no pieces are cut.
  const Bytes output = driver.run(tour, true).output;
  // Pieces of the real stream, each short enough to mutate quickly.
  constexpr std::size_t piece = 256;
  // Takes 256 bytes out of every 768 and stops before offset 65536, so at most 86 pieces come from
  // a spread of the stream. A piece may begin in the middle of an escape sequence, and the last
  // may be shorter.
  for (std::size_t at = 0; at < output.size() && at < 256 * piece; at += 3 * piece) {
    const auto end = std::min(output.size(), at + piece);
    corpus.add(Bytes(output.begin() + static_cast<std::ptrdiff_t>(at),
                     output.begin() + static_cast<std::ptrdiff_t>(end)));
  }
  // The literal is split before E and F because both are hex digits and would otherwise be read as
  // part of the \x1b escape.
  corpus.add(
      "\x1b"
      "E\x1bY%%x\x1bp reverse\x1bq\x1b"
      "F graphics\x1bG\x1bx1\x1bY8 line 25\x1by1");
}

void key_decoder_seeds(const fs::path& folder) {
  Corpus corpus(folder, "key_decoder");
  // After the keyboard byte, each byte is preceded by its pause: the lone escape with pause 60
  // below becomes 0, 60, 0x1B.
  const auto paced = [](std::uint8_t keyboard, std::string_view bytes, std::uint8_t pause) {
    Bytes input = {keyboard};
    for (const char c : bytes) {
      input.push_back(pause);
      input.push_back(static_cast<std::uint8_t>(c));
    }
    return input;
  };
  corpus.add(paced(0, "\x1b[A\x1bOP\x1b[1;5A\x1b[15~\x1b[[A\x03q\x1b", 1));
  // Terminal replies rather than keys, then a two-byte UTF-8 character and a bracketed paste that
  // is opened but not closed.
  corpus.add(paced(0,
                   "\x1bP1$r0m\x1b\\\x1b]11;rgb:0/0/0\x07\xc3\xa9"
                   "\x1b[200~x",
                   1));
  corpus.add(paced(0, "\x1b", 60));
  corpus.add(paced(1,
                   "\x1bS\x1bT\x1b?p\x1b"
                   "A\x1bH\x1b",
                   2));
}

// Small console fonts of both versions, with and without a Unicode table, one gzipped.
void psf_font_seeds(const fs::path& folder) {
  Corpus corpus(folder, "psf_font");
  Bytes version1{0, 0x36, 0x04, 0x02, 8};
  for (int g = 0; g < 256; ++g) version1.insert(version1.end(), 8, static_cast<std::uint8_t>(g));
  for (int g = 0; g < 256; ++g) {
    version1.push_back(static_cast<std::uint8_t>(g));
    version1.push_back(0);
    version1.push_back(0xFF);
    version1.push_back(0xFF);
  }
  corpus.add(version1);
  Bytes version2{1, 0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0,  32, 0, 0, 0, 1, 0, 0, 0,
                 2, 0,    0,    0,    16,   0, 0, 0, 16, 0,  0, 0, 8, 0, 0, 0};
  version2.insert(version2.end(), 32, 0x3C);
  for (const std::uint8_t b : Bytes{'A', 0xFF, 'B', 0xFE, 'C', 0xC3, 0xA9, 0xFF}) {
    version2.push_back(b);
  }
  corpus.add(version2);
  // The start of the version 1 font gzipped as a stored block, the trailer left off: cut short.
  Bytes gzipped{2, 0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 0xFF, 1};
  const Bytes body(version1.begin() + 1, version1.begin() + 1 + 64);
  gzipped.push_back(static_cast<std::uint8_t>(body.size()));
  gzipped.push_back(0);
  gzipped.push_back(static_cast<std::uint8_t>(~body.size()));
  gzipped.push_back(0xFF);
  gzipped.insert(gzipped.end(), body.begin(), body.end());
  corpus.add(gzipped);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: fuzz_seeds FOLDER\n", stderr);
    return 2;
  }
  const fs::path folder = argv[1];
  load_seeds(folder);
  area_seeds(folder);
  config_text_seeds(folder);
  config_json_seeds(folder);
  restore_seeds(folder);
  key_script_seeds(folder);
  h19_seeds(folder);
  key_decoder_seeds(folder);
  psf_font_seeds(folder);
  return 0;
}
