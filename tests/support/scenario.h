#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "demo_exe/demo_exe.h"
#include "platform/os/host_file_system.h"
#include "shell/editor.h"
#include "support/faulty_file_system.h"
#include "support/scripted_device.h"

namespace qv {
struct Session;
}

namespace qv::test {

// A whole session of the program in this process: a folder of its own as drive A holding a
// generated QV.EXE, scripted keys in, the terminal screen, the exit status and the files out.
class Scenario {
 public:
  explicit Scenario(const demo::Options& options = {});
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  ScriptedDevice& device() { return device_; }
  // Keys for the script, as ScriptedDevice takes them.
  Scenario& keys(std::string_view text) {
    device_.keys(text);
    return *this;
  }
  Scenario& key(std::uint8_t code) {
    device_.key(code);
    return *this;
  }
  Scenario& keys(std::initializer_list<std::uint8_t> codes) {
    device_.keys(codes);
    return *this;
  }
  Scenario& ctrl_c() {
    device_.ctrl_c();
    return *this;
  }
  Scenario& type_ahead(std::uint8_t code) {
    device_.type_ahead(code);
    return *this;
  }
  Scenario& key_then_ahead(std::uint8_t code, std::initializer_list<std::uint8_t> ahead) {
    device_.key_then_ahead(code, ahead);
    return *this;
  }
  // Names the moment at which the program asks for the next key of the script: the screen at
  // that checkpoint shows what the keys so far have done. A name is given once.
  Scenario& mark(const std::string& name);
  VirtualTerminal& screen() { return device_.terminal(); }
  FaultyFileSystem& faults() { return faulty_; }
  HostFileSystem& files() { return host_; }

  // Starts the program and runs it until it ends; returns its exit status. The program's own
  // editors serve the main menu unless a test gives others.
  int run();
  int run(std::span<const EditorEntry> editors);
  // As --backup: the first save keeps QV.EXE as it was loaded in QV.BAK.
  Scenario& with_backup() {
    backup_ = true;
    return *this;
  }
  // Keys that take the program through the drive prompt to the main menu.
  Scenario& start() {
    device_.key(0x0D);
    return *this;
  }

  const std::filesystem::path& folder() const { return folder_; }
  // A further folder mapped as a drive.
  std::filesystem::path add_drive(char letter);
  void write_file(const std::string& name, const std::vector<std::uint8_t>& bytes);
  std::vector<std::uint8_t> read_file(const std::string& name) const;
  bool file_exists(const std::string& name) const;
  // QV.EXE as it was generated.
  const std::vector<std::uint8_t>& original() const { return original_; }
  const demo::Options& options() const { return options_; }

  // The screen at a checkpoint (after run()); a mark after the last key gives the screen when
  // the program found the script's end.
  const VirtualTerminal& at(const std::string& name) const;
  std::string text_at(const std::string& name) const { return at(name).screen_text(); }
  // The display planes at a checkpoint; the device must keep them (keep_displays).
  const DisplayMemory& display_at(const std::string& name) const {
    return device_.display_at_key(keys_before(name));
  }
  // The number of scripted keys before a checkpoint.
  std::size_t keys_before(const std::string& name) const;

  // The screen when the program asked for scripted key n; n = the number of scripted keys gives
  // the screen when the script had ended. Checkpoints read better and survive an added key.
  const VirtualTerminal& at_key(std::size_t n) const { return device_.screen_at_key(n); }
  std::string text_at_key(std::size_t n) const { return at_key(n).screen_text(); }

 private:
  demo::Options options_;
  std::filesystem::path folder_;
  std::vector<std::filesystem::path> extra_;
  std::vector<std::uint8_t> original_;
  ScriptedDevice device_;
  HostFileSystem host_;
  FaultyFileSystem faulty_{host_};
  std::map<std::string, std::size_t, std::less<>> marks_;
  bool backup_ = false;
};

// Where EDAT offset k lies in a file made with these options.
std::size_t edat_file_index(const demo::Options& options, std::uint16_t offset);

}  // namespace qv::test
