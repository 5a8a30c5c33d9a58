/*
 * Supplies the table of libpng functions, filled either from the addresses linked into the program
 * or, in a dynamic build, by name from the shared library. In the dynamic build the first call
 * does the loading and keeps its outcome, so callers must be ready for null there and later calls
 * cost only a pointer read.
 */
#include "platform/terminal/png_library.h"

#include <dlfcn.h>

namespace qv {

#ifdef QV_LINKED_LIBRARIES
// A program linked whole has the library inside: nothing to load, nothing to miss.
const PngLibrary* png_library() {
  // The values go to the members by position, so their order must match PngLibrary. Swapping two
  // functions of one type, such as png_set_expand and png_set_strip_16, would still compile.
  static const PngLibrary linked{
      &png_create_write_struct,
      &png_create_info_struct,
      &png_destroy_write_struct,
      &png_set_longjmp_fn,
      &png_longjmp,
      &png_set_write_fn,
      &png_get_io_ptr,
      &png_set_IHDR,
      &png_write_info,
      &png_write_image,
      &png_write_end,
      &png_create_read_struct,
      &png_destroy_read_struct,
      &png_set_read_fn,
      &png_read_info,
      &png_get_IHDR,
      &png_set_expand,
      &png_set_strip_16,
      &png_set_strip_alpha,
      &png_set_gray_to_rgb,
      &png_set_interlace_handling,
      &png_read_update_info,
      &png_get_rowbytes,
      &png_read_image,
  };
  return &linked;
}
#else
// In a dynamically linked build the PNG library is loaded when a picture is written or read and
// only then: most runs touch none, and every library linked is paid for at each start. The name
// is the soname of the library the program was built against.
#define QV_STRING_OF(x) #x
// The extra step expands the argument first; # alone would quote the macro's name instead of its
// number.
#define QV_STRING(x) QV_STRING_OF(x)
// With both numbers 16, the adjacent literals join to "libpng16.so.16".
constexpr const char* png_soname =
    "libpng" QV_STRING(PNG_LIBPNG_VER_DLLNUM) ".so." QV_STRING(PNG_LIBPNG_VER_SONUM);
#undef QV_STRING
#undef QV_STRING_OF

namespace {

// Function is deduced from the member passed in, so the cast takes its type from png.h; dlsym
// itself matches the name only.
template <typename Function>
bool find(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(handle, name));
  return function != nullptr;
}

}  // namespace

const PngLibrary* png_library() {
  // A failed load is remembered too: null stays the answer until the process ends.
  static const PngLibrary* const library = []() -> const PngLibrary* {
    // RTLD_NOW makes unresolved symbols fail here rather than in a later call. The handle is not
    // closed on success, since the table points into the library.
    void* handle = ::dlopen(png_soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    static PngLibrary png;
    // The chain stops at the first missing name, and the partly filled table is then withheld.
    const bool found = find(handle, "png_create_write_struct", png.create_write_struct) &&
                       find(handle, "png_create_info_struct", png.create_info_struct) &&
                       find(handle, "png_destroy_write_struct", png.destroy_write_struct) &&
                       find(handle, "png_set_longjmp_fn", png.set_longjmp_fn) &&
                       find(handle, "png_longjmp", png.longjmp) &&
                       find(handle, "png_set_write_fn", png.set_write_fn) &&
                       find(handle, "png_get_io_ptr", png.get_io_ptr) &&
                       find(handle, "png_set_IHDR", png.set_IHDR) &&
                       find(handle, "png_write_info", png.write_info) &&
                       find(handle, "png_write_image", png.write_image) &&
                       find(handle, "png_write_end", png.write_end) &&
                       find(handle, "png_create_read_struct", png.create_read_struct) &&
                       find(handle, "png_destroy_read_struct", png.destroy_read_struct) &&
                       find(handle, "png_set_read_fn", png.set_read_fn) &&
                       find(handle, "png_read_info", png.read_info) &&
                       find(handle, "png_get_IHDR", png.get_IHDR) &&
                       find(handle, "png_set_expand", png.set_expand) &&
                       find(handle, "png_set_strip_16", png.set_strip_16) &&
                       find(handle, "png_set_strip_alpha", png.set_strip_alpha) &&
                       find(handle, "png_set_gray_to_rgb", png.set_gray_to_rgb) &&
                       find(handle, "png_set_interlace_handling", png.set_interlace_handling) &&
                       find(handle, "png_read_update_info", png.read_update_info) &&
                       find(handle, "png_get_rowbytes", png.get_rowbytes) &&
                       find(handle, "png_read_image", png.read_image);
    return found ? &png : nullptr;
  }();
  return library;
}
#endif

}  // namespace qv
