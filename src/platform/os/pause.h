#pragma once

namespace qv {

// Leaves a one-line message readable before the screen moves on.
class Pauser {
 public:
  virtual ~Pauser() = default;
  virtual void pause_briefly() = 0;
};

class NoPause final : public Pauser {
 public:
  void pause_briefly() override {}
};

class SleepPause final : public Pauser {
 public:
  void pause_briefly() override;
};

}  // namespace qv
