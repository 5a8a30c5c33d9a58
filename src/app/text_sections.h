#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/config_text.h"
#include "image/image_edit.h"
#include "shell/editor.h"

namespace qv {

// The sections a text to apply is read against. Describing every editor's fields costs more
// than applying a short text to a few files, so a text that names some sections, and fields of
// EDAT's fixed part alone, is read against those sections only, while that gives what all of
// them would: it is no diff and no JSON, it names fewer fields than its sections have (all of
// them would make it a backup), and every change it makes lies in bytes the fields of its
// sections own. The first file where a change does not, or where the text is refused, has the
// text read again against every section, and so do the files after it; the files before it were
// given what every section would have given them.
// The place in the editor list of the editor whose section a name names, by the reading's rules
// (any case of its letters, another spelling), without describing any section.
std::optional<std::size_t> editor_named(std::string_view name,
                                        std::span<const EditorEntry> editors);

// The sections a field reference ("section.Field") is looked up in: the one its section part
// names, described alone; every section when it names none, so that the refusal lists them.
std::vector<ConfigSection> sections_for_reference(std::string_view reference,
                                                  std::span<const EditorEntry> editors);

class TextSections {
 public:
  TextSections(std::string_view text, std::span<const EditorEntry> editors);

  const ParsedConfigText& parsed() const { return parsed_; }
  std::span<const ConfigSection> sections() const { return sections_; }
  std::span<const FieldAssignment> assignments() const;
  // Read against some sections only.
  bool partial() const { return partial_; }
  // Whether the edit, made to image, changes bytes of these sections' fields alone: always, with
  // every section.
  bool covers(const ImageEdit& edit, const ConfigImage& image) const;
  // Reads the text again against every section.
  void widen();

 private:
  bool try_partial();

  std::string_view text_;
  std::span<const EditorEntry> editors_;
  std::vector<ConfigSection> sections_;
  ParsedConfigText parsed_;
  std::vector<char> owned_;  // with a partial list: which bytes of the fixed part its fields own
  bool partial_ = false;
};

}  // namespace qv
