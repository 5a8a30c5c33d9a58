/*
 * Wraps each editor entry's factory so that the editor it makes comes inside a Tracked, which
 * updates the owner's counts and running entry around the inner run.
 */
#include "support/tracked_editors.h"

#include <memory>

namespace qv::test {

class TrackedEditors::Tracked final : public Editor {
 public:
  Tracked(TrackedEditors& owner, int entry, std::unique_ptr<Editor> inner)
      : owner_(owner), entry_(entry), inner_(std::move(inner)) {}
  void run() override {
    owner_.running_ = entry_;
    ++owner_.runs_;
    ++owner_.runs_by_entry_[entry_];
    inner_->run();
    owner_.running_ = -1;
  }

 private:
  TrackedEditors& owner_;
  int entry_;
  std::unique_ptr<Editor> inner_;
};

TrackedEditors::TrackedEditors(std::span<const EditorEntry> editors) {
  for (const EditorEntry& editor : editors) {
    // The factory holds this, so the TrackedEditors must stay in place while its entries or their
    // editors are used. The entry is captured by copy, so the list given may go away.
    entries_.push_back({editor.entry, [this, editor](Session& session) -> std::unique_ptr<Editor> {
                          auto inner = editor.make ? editor.make(session) : nullptr;
                          // An entry that makes no editor still gives null, as it would unwrapped.
                          if (!inner) return nullptr;
                          return std::make_unique<Tracked>(*this, editor.entry, std::move(inner));
                        }});
  }
}

}  // namespace qv::test
