#pragma once

#include "app/command_line.h"

namespace qv {

// Runs the program as the command line asks; returns the exit status.
int run_app(const CommandLine& line);

}  // namespace qv
