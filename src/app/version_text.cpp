/*
 * Sets QV_VERSION into a fixed notice that ends in a newline, so the caller can print it as it
 * stands.
 */
#include "app/version_text.h"

namespace qv {

std::string version_text() {
  return std::string("qvconfig ") + QV_VERSION +
         ", for Quorvel version 2.03\n"
         "Copyright (C) 2027 The qvconfig developers\n"
         "License MIT: <https://opensource.org/license/mit>\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace qv
