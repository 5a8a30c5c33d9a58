#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv {

// Where a FAT12 or FAT16 file system lies in a disk image, and where its root folder is, all
// in bytes from the start of the image.
struct FatVolume {
  std::uint64_t offset = 0;
  std::uint64_t root_offset = 0;
  std::uint32_t root_entries = 0;
  std::uint64_t fat_offset = 0;   // the first FAT
  std::uint64_t data_offset = 0;  // cluster 2
  std::uint32_t cluster_bytes = 0;
  std::uint32_t clusters = 0;  // numbered 2 to clusters + 1
  bool fat16 = false;          // else FAT12, by the count of clusters as DOS tells them apart
};

// One file of a root folder by its 8 + 3 name, blank-padded as the folder keeps it.
struct RootEntry {
  std::array<std::uint8_t, 11> name{};
  std::uint32_t size = 0;
  std::uint16_t first_cluster = 0;
};

// Finds the file system in the image open on fd: partition `partition` (1 to 4) of a
// partition table, or, without one asked for, the whole image when it starts with a FAT boot
// sector, else the first DOS partition. Nothing, with the reason in `error`, when what is found
// there is no sound FAT12 or FAT16 boot sector or no such partition exists.
std::optional<FatVolume> find_fat_volume(int fd, std::optional<int> partition, std::string& error);

// The root folder's files (no labels, folders or deleted entries), read to its end mark.
// Nothing when the folder cannot be read whole.
std::optional<std::vector<RootEntry>> read_root_folder(int fd, const FatVolume& volume);

// The file's bytes, read along its cluster chain in the first FAT. Nothing when the chain does
// not hold the file as its size says (it leaves the volume, ends early or runs on): the caller
// may ask the tool instead.
std::optional<std::vector<std::uint8_t>> read_root_file(int fd, const FatVolume& volume,
                                                        const RootEntry& file);

}  // namespace qv
