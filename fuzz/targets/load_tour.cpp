// Any bytes as QV.EXE, then a tour of every editor and a save: the program refuses the file or
// works on it, and what it saves loads again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "harness/program_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv::fuzz;
  static const std::vector<Visit> tour = tour_of_every_editor();
  ProgramDriver driver;
  driver.files().put("QV.EXE", {data, data + size});
  driver.files().put("AUTOEXEC.MAC", std::vector<std::uint8_t>(300, 'm'));
  driver.run(tour);
  return 0;
}
