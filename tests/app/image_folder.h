#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "program_folder.h"
#include "support/process.h"

namespace qv::test {

// Where the FAT16 partition of the hard-disk image lies, in bytes.
inline constexpr long partition_offset = 4096L * 512;

// A scratch folder for FAT disk images, which the tests make themselves with the same tool the
// program uses, and read back with it and with fsck.fat.
class ImageFolder : public ProgramFolder {
 protected:
  ProcessResult tool(std::vector<std::string> argv) { return run_process(argv, "", folder); }
  // A floppy image of that many KiB holding the demonstration QV.EXE.
  void make_floppy(const std::string& name, int kib) {
    ASSERT_EQ(tool({"/usr/bin/mformat", "-C", "-f", std::to_string(kib), "-i", name, "::"}).status,
              0);
    ASSERT_EQ(tool({"/usr/bin/mcopy", "-i", name, "QV.EXE", "::QV.EXE"}).status, 0);
  }
  // A hard-disk image of 8 MiB: partition 1 of another kind (and no FAT inside), partition 2
  // FAT16 with QV.EXE.
  void make_hard_disk(const std::string& name) {
    std::string disk(16384 * 512, '\0');
    const auto entry = [&disk](int index, char type, std::uint32_t first, std::uint32_t count) {
      const std::size_t at = 446 + 16 * static_cast<std::size_t>(index);
      disk[at + 4] = type;
      for (int i = 0; i < 4; ++i) {
        disk[at + 8 + i] = static_cast<char>(first >> (8 * i));
        disk[at + 12 + i] = static_cast<char>(count >> (8 * i));
      }
    };
    entry(0, '\x83', 2048, 2048);
    entry(1, '\x06', 4096, 8192);
    disk[510] = '\x55';
    disk[511] = '\xAA';
    write(name, disk);
    const std::string at = name + "@@" + std::to_string(partition_offset);
    ASSERT_EQ(
        tool({"/usr/bin/mformat", "-i", at, "-T", "8192", "-h", "16", "-s", "63", "-c", "1", "::"})
            .status,
        0);
    ASSERT_EQ(tool({"/usr/bin/mcopy", "-i", at, "QV.EXE", "::QV.EXE"}).status, 0);
  }
  // A file of the image's root folder, as the tool reads it out; "" when there is none.
  std::string inside(const std::string& image, const std::string& name) {
    const auto r = tool({"/usr/bin/mcopy", "-n", "-i", image, "::" + name, "-"});
    return r.status == 0 ? r.out : "";
  }
  bool sound(const std::string& image) {
    return tool({"/usr/sbin/fsck.fat", "-n", image}).status == 0;
  }
};

}  // namespace qv::test
