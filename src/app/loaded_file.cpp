#include "app/loaded_file.h"

#include <cstdio>
#include <string>

#include "console/common_texts.h"
#include "image/area_table.h"
#include "platform/os/host_file_system.h"
#include "shell/target_file.h"

namespace qv {

std::unique_ptr<LoadedFile> load_file(const std::filesystem::path& path) {
  auto loaded = std::make_unique<LoadedFile>();
  loaded->path = path;
  // A file that cannot be opened is told in the host's words, or as what the name is instead.
  std::string failure;
  loaded->file = HostFileSystem::open_path(path, failure);
  if (!loaded->file) {
    if (failure.empty()) failure = "cannot be opened";
  } else if (const auto read = read_image(*loaded->file, loaded->config.image)) {
    failure = std::string(*read);
  } else if (!image_version_matches(loaded->config.image)) {
    failure = message_words(incorrect_version_message);
  } else if (!area_table_is_sound(loaded->config.image, tail_length)) {
    failure = message_words(damaged_area_table_message);
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "qvconfig: %s: %s\n", path.c_str(), failure.c_str());
    return nullptr;
  }
  return loaded;
}

}  // namespace qv
