// make_man_page TEMPLATE OUTPUT: writes the manual page with the program's own key tables.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "man_page.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make_man_page TEMPLATE OUTPUT\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make_man_page: cannot read %s\n", argv[1]);
    return 1;
  }
  // Binary mode and stream buffer iterators take every byte as it is, line ends and white space
  // included.
  const std::string page_template{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << qv::man_page(page_template, QV_VERSION);
  // Closing first flushes the buffer, so the one test below covers a failed open, write or close.
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_man_page: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
