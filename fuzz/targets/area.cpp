// Arbitrary contents in one variable area, as a restore from a made-up file leaves them, then
// the editors that read that area driven by keys from the input.
// Input: the area number, a count byte and that many keys, then the area's contents.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "demo_exe/demo_exe.h"
#include "harness/inputs.h"
#include "harness/program_driver.h"
#include "image/area_table.h"
#include "support/image_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  using namespace qv::fuzz;
  static const std::vector<std::uint8_t> demo = demo::make_demo_exe();
  static const Configuration delivered = test::load_image();
  InputReader input(data, size);
  const std::size_t area = input.byte() % edat::areas;
  const std::vector<std::uint8_t> keys = input.counted();
  const std::vector<std::uint8_t> contents = input.rest();

  Configuration config = delivered;
  if (!replace_area(config, static_cast<edat::Area>(area), contents)) {
    return 0;  // does not fit into the executable: no restore would leave this
  }
  ProgramDriver driver;
  driver.files().put("QV.EXE", test::saved_file(config, demo));
  std::vector<Visit> visits;
  for (const int entry : editors_of_area(area)) {
    Visit visit{entry, {}};
    for (const std::uint8_t k : keys) visit.keys.push_back(key_of_byte(k));
    visits.push_back(std::move(visit));
  }
  driver.run(visits);
  return 0;
}
