/*
 * Hands out one process-wide table of terminal library entry points, filled from linked-in symbols
 * or, on the first call, by load_terminfo_library.
 */
#include "platform/terminal/terminfo_library.h"

namespace qv {

const char* const terminfo_soname = QV_TINFO_SONAME;

#ifdef QV_LINKED_LIBRARIES
// A program linked whole has the library inside.
const TerminfoLibrary* terminfo_library(std::string& /*error*/) {
  static const TerminfoLibrary linked{&setupterm,   &tigetstr, &tigetflag, &tiparm, &set_curterm,
                                      &del_curterm, &cur_term, strnames,   ttytype};
  return &linked;
}
#else
const TerminfoLibrary* terminfo_library(std::string& error) {
  struct Loaded {
    std::optional<TerminfoLibrary> library;
    std::string error;
  };
  // Runs once per process, so a failed load is kept too: later calls return null with the same
  // reason instead of trying again.
  static const Loaded loaded = [] {
    Loaded result;
    result.library = load_terminfo_library(terminfo_soname, result.error);
    return result;
  }();
  if (!loaded.library) {
    error = loaded.error;
    return nullptr;
  }
  return &*loaded.library;
}
#endif

}  // namespace qv
