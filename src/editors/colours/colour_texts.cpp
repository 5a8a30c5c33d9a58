/*
 * Holds the background choices that are printed after a foreground has been picked, one list per
 * foreground code.
 */
#include "editors/colours/colour_texts.h"

namespace qv::colours {

// The index is the foreground: 5, Cyan, is 1 + 4 and so offers Blue and Green.
const std::array<std::string_view, 8> restricted_backgrounds = {
    "$",
    "$",
    "$",
    "1:Blue  2:Red\r\n$",
    "$",
    "1:Blue  4:Green\r\n$",
    "2:Red  4:Green\r\n$",
    "1:Blue  2:Red  3:Magenta  4:Green  5:Cyan  6:Yellow\r\n$",
};

// Each list leaves out the foreground's own colour, because full_background_ok refuses a
// background equal to it.
const std::array<std::string_view, 8> full_backgrounds = {
    "1:Blue  2:Red  3:Magenta  4:Green  5:Cyan  6:Yellow  7:White\r\n$",
    "0:Black  2:Red  3:Magenta  4:Green  5:Cyan  6:Yellow  7:White\r\n$",
    "0:Black  1:Blue  3:Magenta  4:Green  5:Cyan  6:Yellow  7:White\r\n$",
    "0:Black  1:Blue  2:Red  4:Green  5:Cyan  6:Yellow  7:White\r\n$",
    "0:Black  1:Blue  2:Red  3:Magenta  5:Cyan  6:Yellow  7:White\r\n$",
    "0:Black  1:Blue  2:Red  3:Magenta  4:Green  6:Yellow  7:White\r\n$",
    "0:Black  1:Blue  2:Red  3:Magenta  4:Green  5:Cyan  7:White\r\n$",
    "0:Black  1:Blue  2:Red  3:Magenta  4:Green  5:Cyan  6:Yellow\r\n$",
};

}  // namespace qv::colours
