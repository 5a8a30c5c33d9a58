#pragma once

#include <string_view>

#include "console/console.h"
#include "console/region_files.h"
#include "image/edat_map.h"
#include "platform/os/fcb.h"

namespace qv {

// Saving a whole variable area to a file and restoring it, as an editor's menu offers it: the
// editor's prompt, the file, and the editor's message on the error line when it fails. The
// screen is cleared either way. A restore gives the area the file's length.
struct AreaFileTexts {
  std::string_view prompt;
  std::string_view failed;
  // A restore whose read broke off with a file shorter than the area.
  std::string_view fatal;
};

void save_area(Console& console, RegionFiles& files, const ConfigImage& image, FcbName& name,
               edat::Area area, const AreaFileTexts& texts);
void restore_area(Console& console, RegionFiles& files, const ConfigImage& image, FcbName& name,
                  edat::Area area, const AreaFileTexts& texts);

}  // namespace qv
