#pragma once

namespace qv {
struct Session;
}

namespace qv::printer {

// The 30 user print sequences: one replaced, all listed.
class UserSequences {
 public:
  explicit UserSequences(Session& session) : session_(session) {}

  void change();   // printer menu F2
  void display();  // printer menu F3

 private:
  Session& session_;
};

}  // namespace qv::printer
