/*
 * Turns anything the callable throws into one line on standard error and a fixed exit status.
 */
#include "app/last_resort.h"

#include <cstdio>
#include <exception>
#include <new>

#include "shell/program.h"

namespace qv {

int run_to_the_end(const std::function<int()>& program) {
  try {
    return program();
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so this handler has to come first.
    std::fputs("qvconfig: out of memory\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qvconfig: %s\n", e.what());
  } catch (...) {
    std::fputs("qvconfig: unexpected failure\n", stderr);
  }
  return exit_status::host_failure;
}

}  // namespace qv
