/*
 * Blocks the calling thread for at least one second.
 */
#include "platform/os/pause.h"

#include <chrono>
#include <thread>

namespace qv {

void SleepPause::pause_briefly() {
  std::this_thread::sleep_for(std::chrono::seconds(1));
}

}  // namespace qv
