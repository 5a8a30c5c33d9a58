#pragma once

#include <png.h>

namespace qv {

// The PNG library's functions the picture encoder and decoder call, each found by its name.
struct PngLibrary {
  decltype(&png_create_write_struct) create_write_struct = nullptr;
  decltype(&png_create_info_struct) create_info_struct = nullptr;
  decltype(&png_destroy_write_struct) destroy_write_struct = nullptr;
  decltype(&png_set_longjmp_fn) set_longjmp_fn = nullptr;
  decltype(&png_longjmp) longjmp = nullptr;
  decltype(&png_set_write_fn) set_write_fn = nullptr;
  decltype(&png_get_io_ptr) get_io_ptr = nullptr;
  decltype(&png_set_IHDR) set_IHDR = nullptr;
  decltype(&png_write_info) write_info = nullptr;
  decltype(&png_write_image) write_image = nullptr;
  decltype(&png_write_end) write_end = nullptr;
  decltype(&png_create_read_struct) create_read_struct = nullptr;
  decltype(&png_destroy_read_struct) destroy_read_struct = nullptr;
  decltype(&png_set_read_fn) set_read_fn = nullptr;
  decltype(&png_read_info) read_info = nullptr;
  decltype(&png_get_IHDR) get_IHDR = nullptr;
  decltype(&png_set_expand) set_expand = nullptr;
  decltype(&png_set_strip_16) set_strip_16 = nullptr;
  decltype(&png_set_strip_alpha) set_strip_alpha = nullptr;
  decltype(&png_set_gray_to_rgb) set_gray_to_rgb = nullptr;
  decltype(&png_set_interlace_handling) set_interlace_handling = nullptr;
  decltype(&png_read_update_info) read_update_info = nullptr;
  decltype(&png_get_rowbytes) get_rowbytes = nullptr;
  decltype(&png_read_image) read_image = nullptr;
};

// The library linked in, or loaded at the first call and kept for the process; nothing when it
// or one of its functions is missing.
const PngLibrary* png_library();

}  // namespace qv
