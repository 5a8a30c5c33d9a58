// Apart from the build's own choice of library, so that a program linked whole, which never
// loads one, does not link the dynamic loader's functions either.
#include <dlfcn.h>

#include "platform/terminal/terminfo_library.h"

namespace qv {
namespace {

template <typename Pointer>
bool find(void* handle, const char* name, Pointer& pointer, std::string& missing) {
  pointer = reinterpret_cast<Pointer>(::dlsym(handle, name));
  if (pointer == nullptr && missing.empty()) missing = name;
  return pointer != nullptr;
}

}  // namespace

std::optional<TerminfoLibrary> load_terminfo_library(const char* soname, std::string& error) {
  // RTLD_NOW makes an unresolvable symbol fail here rather than at a later call; RTLD_LOCAL keeps
  // the library's names out of other libraries' symbol lookup.
  void* const handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // dlerror() clears its message as it returns it, so it is called once and kept.
    const char* reason = ::dlerror();
    error = reason != nullptr ? reason : std::string(soname) + ": cannot be loaded";
    return std::nullopt;
  }
  TerminfoLibrary library;
  std::string missing;
  // The chain stops at the first absent name: without tiparm the error ends in "has no tiparm".
  // For the last three, dlsym gives a variable's address, so `current` follows cur_term as it
  // changes.
  const bool found = find(handle, "setupterm", library.setup, missing) &&
                     find(handle, "tigetstr", library.get_string, missing) &&
                     find(handle, "tigetflag", library.get_flag, missing) &&
                     find(handle, "tiparm", library.format, missing) &&
                     find(handle, "set_curterm", library.set_current, missing) &&
                     find(handle, "del_curterm", library.free_terminal, missing) &&
                     find(handle, "cur_term", library.current, missing) &&
                     find(handle, "strnames", library.string_names, missing) &&
                     find(handle, "ttytype", library.names, missing);
  if (!found) {
    error = std::string(soname) + " has no " + missing;
    ::dlclose(handle);
    return std::nullopt;
  }
  // The handle stays open on success, since the returned pointers lead into the loaded library.
  return library;
}

}  // namespace qv
