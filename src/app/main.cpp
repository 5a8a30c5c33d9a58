#include <cstdio>
#include <exception>
#include <new>

#include "app/app.h"
#include "app/command_line.h"
#include "shell/program.h"

namespace {

int run(int argc, char** argv) {
  qv::CommandLineError error;
  const auto line = qv::parse_command_line(argc, argv, error);
  if (!line) {
    std::fprintf(stderr, "qvconfig: %s\nTry 'qvconfig --help' for more information.\n",
                 error.message.c_str());
    return qv::exit_status::bad_command_line;
  }
  if (line->help) {
    std::fputs(qv::usage_text().c_str(), stdout);
    return qv::exit_status::normal;
  }
  if (line->help_keys) {
    std::fputs(qv::key_help_text().c_str(), stdout);
    return qv::exit_status::normal;
  }
  if (line->version) {
    std::printf("qvconfig %s, for Quorvel version 2.03\n", QV_VERSION);
    return qv::exit_status::normal;
  }
  return qv::run_app(*line);
}

}  // namespace

// Whatever goes wrong below, the stack unwinds (giving the terminal back) and the user reads a
// message instead of an abort.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("qvconfig: out of memory\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qvconfig: %s\n", e.what());
  } catch (...) {
    std::fputs("qvconfig: unexpected failure\n", stderr);
  }
  return qv::exit_status::host_failure;
}
