#pragma once

#include <map>
#include <span>
#include <vector>

#include "shell/editor.h"

namespace qv::test {

// The editors of a list, each telling while it runs, so that a driver of the whole program
// knows whether the main menu is waiting for the key it is about to type.
class TrackedEditors {
 public:
  explicit TrackedEditors(std::span<const EditorEntry> editors);
  TrackedEditors(const TrackedEditors&) = delete;
  TrackedEditors& operator=(const TrackedEditors&) = delete;

  std::span<const EditorEntry> entries() const { return entries_; }
  // The main-menu entry of the editor running now; -1 while none runs.
  int running() const { return running_; }
  // How often any editor has been entered.
  int runs() const { return runs_; }
  // How often the editor of this main-menu entry has been entered.
  int runs_of(int entry) const {
    const auto it = runs_by_entry_.find(entry);
    return it == runs_by_entry_.end() ? 0 : it->second;
  }

 private:
  class Tracked;
  std::vector<EditorEntry> entries_;
  int running_ = -1;
  int runs_ = 0;
  std::map<int, int> runs_by_entry_;
};

}  // namespace qv::test
