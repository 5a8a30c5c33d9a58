#include "platform/os/fat_volume.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>

namespace qv {

namespace {

constexpr std::size_t sector = 512;
constexpr std::size_t entry_size = 32;
// The largest count of clusters a FAT16 volume has; one more makes it FAT32.
constexpr std::uint32_t most_fat16_clusters = 65524;
// The fewest a FAT16 volume has; fewer make it FAT12.
constexpr std::uint32_t fewest_fat16_clusters = 4085;

bool read_at(int fd, std::uint64_t offset, std::span<std::uint8_t> into) {
  std::size_t done = 0;
  while (done < into.size()) {
    const ssize_t n =
        ::pread(fd, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::uint16_t word(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t dword(std::span<const std::uint8_t> b, std::size_t at) {
  return word(b, at) | (static_cast<std::uint32_t>(word(b, at + 2)) << 16);
}

bool power_of_two(std::uint32_t n) {
  return n != 0 && (n & (n - 1)) == 0;
}

// The floppies of the earliest DOS versions, whose boot sector has no parameter block: known by
// the media byte that starts the FAT in the second sector.
struct EarliestFloppy {
  std::uint8_t media;
  std::uint32_t fat_sectors;
  std::uint32_t root_entries;
  std::uint32_t total_sectors;
  std::uint32_t per_cluster;
};
constexpr std::array<EarliestFloppy, 4> earliest_floppies{{
    {0xFE, 1, 64, 320, 1},   // 160 KiB, one side
    {0xFC, 2, 64, 360, 1},   // 180 KiB, one side
    {0xFF, 1, 112, 640, 2},  // 320 KiB, two sides
    {0xFD, 2, 112, 720, 2},  // 360 KiB, two sides
}};

// Where the FAT, the data and the clusters lie, from the layout's sectors.
void place_clusters(FatVolume& volume, std::uint64_t reserved, std::uint64_t fat_sectors,
                    std::uint64_t fats, std::uint64_t root_sectors, std::uint64_t total,
                    std::uint32_t per_cluster, std::uint32_t bytes_per_sector) {
  const std::uint64_t data_start = reserved + fats * fat_sectors + root_sectors;
  volume.fat_offset = volume.offset + reserved * bytes_per_sector;
  volume.data_offset = volume.offset + data_start * bytes_per_sector;
  volume.cluster_bytes = per_cluster * bytes_per_sector;
  volume.clusters = static_cast<std::uint32_t>((total - data_start) / per_cluster);
  volume.fat16 = volume.clusters >= fewest_fat16_clusters;
}

std::optional<FatVolume> earliest_floppy_at(int fd, std::uint64_t offset) {
  std::array<std::uint8_t, 3> fat{};
  if (!read_at(fd, offset + sector, fat) || fat[1] != 0xFF || fat[2] != 0xFF) return std::nullopt;
  const auto* found = std::ranges::find(earliest_floppies, fat[0], &EarliestFloppy::media);
  if (found == earliest_floppies.end()) return std::nullopt;
  // The whole disk must be there, so that a stray byte of another file system is not taken.
  std::array<std::uint8_t, 1> last{};
  if (!read_at(fd, offset + std::uint64_t{found->total_sectors} * sector - 1, last)) {
    return std::nullopt;
  }
  FatVolume volume;
  volume.offset = offset;
  volume.root_offset = offset + (1 + 2 * std::uint64_t{found->fat_sectors}) * sector;
  volume.root_entries = found->root_entries;
  place_clusters(volume, 1, found->fat_sectors, 2, found->root_entries * entry_size / sector,
                 found->total_sectors, found->per_cluster, sector);
  return volume;
}

// The parameter block of a FAT12 or FAT16 boot sector at `offset`, or why it is none.
std::optional<FatVolume> volume_at(int fd, std::uint64_t offset, std::string& error) {
  std::array<std::uint8_t, sector> boot{};
  if (!read_at(fd, offset, boot)) {
    error = "the image ends before its boot sector";
    return std::nullopt;
  }
  const std::uint32_t bytes_per_sector = word(boot, 11);
  const std::uint32_t per_cluster = boot[13];
  const std::uint32_t reserved = word(boot, 14);
  const std::uint32_t fats = boot[16];
  const std::uint32_t root_entries = word(boot, 17);
  const std::uint32_t small_total = word(boot, 19);
  const std::uint32_t fat_sectors = word(boot, 22);
  const std::uint32_t total = small_total != 0 ? small_total : dword(boot, 32);
  const bool jump = boot[0] == 0xEB || boot[0] == 0xE9;
  if (!jump || bytes_per_sector < sector || bytes_per_sector > 4096 ||
      !power_of_two(bytes_per_sector) || !power_of_two(per_cluster) || reserved == 0 || fats == 0 ||
      boot[21] < 0xF0) {
    if (auto earliest = earliest_floppy_at(fd, offset)) return earliest;
    error = "no FAT boot sector (another file system, or a damaged one)";
    return std::nullopt;
  }
  // FAT32 keeps its root folder in clusters and its FAT size elsewhere.
  if (root_entries == 0 || fat_sectors == 0) {
    error = "a FAT32 file system; only FAT12 and FAT16 are taken";
    return std::nullopt;
  }
  const std::uint64_t root_sectors =
      (std::uint64_t{root_entries} * entry_size + bytes_per_sector - 1) / bytes_per_sector;
  const std::uint64_t data_start = reserved + std::uint64_t{fats} * fat_sectors + root_sectors;
  if (total <= data_start) {
    error = "a damaged boot sector (no room for data)";
    return std::nullopt;
  }
  if ((total - data_start) / per_cluster > most_fat16_clusters) {
    error = "too many clusters for FAT16";
    return std::nullopt;
  }
  FatVolume volume;
  volume.offset = offset;
  volume.root_offset = offset + (reserved + std::uint64_t{fats} * fat_sectors) * bytes_per_sector;
  volume.root_entries = root_entries;
  place_clusters(volume, reserved, fat_sectors, fats, root_sectors, total, per_cluster,
                 bytes_per_sector);
  return volume;
}

bool dos_partition_type(std::uint8_t type) {
  // FAT12, FAT16 below 32 MiB, FAT16, FAT16 by LBA.
  return type == 0x01 || type == 0x04 || type == 0x06 || type == 0x0E;
}

}  // namespace

std::optional<FatVolume> find_fat_volume(int fd, std::optional<int> partition, std::string& error) {
  std::string whole_error;
  if (auto whole = volume_at(fd, 0, whole_error)) {
    if (!partition) return whole;
    // A boot sector's code may lie where a partition table would: no table to take a number from.
    error = "one file system, not a partitioned disk: no partition " + std::to_string(*partition);
    return std::nullopt;
  }
  std::array<std::uint8_t, sector> table{};
  if (!read_at(fd, 0, table)) {
    error = "the image is shorter than one sector";
    return std::nullopt;
  }
  if (table[510] != 0x55 || table[511] != 0xAA) {
    error = partition ? "no partition table, so no partition " + std::to_string(*partition)
                      : whole_error;
    return std::nullopt;
  }
  for (int number = 1; number <= 4; ++number) {
    const std::size_t at = 446 + 16 * static_cast<std::size_t>(number - 1);
    const std::uint8_t type = table[at + 4];
    const std::uint32_t first = dword(table, at + 8);
    if (partition ? number != *partition : !dos_partition_type(type)) continue;
    if (type == 0 || first == 0) break;
    return volume_at(fd, std::uint64_t{first} * sector, error);
  }
  error = partition ? "no partition " + std::to_string(*partition) + " in the partition table"
                    : whole_error + ", nor a FAT12 or FAT16 partition";
  return std::nullopt;
}

std::optional<std::vector<RootEntry>> read_root_folder(int fd, const FatVolume& volume) {
  std::vector<std::uint8_t> folder(std::size_t{volume.root_entries} * entry_size);
  if (!read_at(fd, volume.root_offset, folder)) return std::nullopt;
  std::vector<RootEntry> files;
  for (std::size_t at = 0; at < folder.size(); at += entry_size) {
    const std::span<const std::uint8_t> entry(folder.data() + at, entry_size);
    if (entry[0] == 0x00) break;
    const std::uint8_t attributes = entry[11];
    // Deleted, a long name's piece, a volume label, a folder.
    if (entry[0] == 0xE5 || (attributes & 0x18) != 0) continue;
    RootEntry file;
    std::copy_n(entry.begin(), file.name.size(), file.name.begin());
    if (file.name[0] == 0x05) file.name[0] = 0xE5;  // a name that starts with E5 itself
    file.size = dword(entry, 28);
    file.first_cluster = word(entry, 26);
    files.push_back(file);
  }
  return files;
}

namespace {

// The FAT's entry for a cluster: what follows it in its chain.
std::uint32_t next_cluster(std::span<const std::uint8_t> fat, std::uint32_t cluster, bool fat16) {
  if (fat16) return word(fat, std::size_t{cluster} * 2);
  const std::uint32_t pair = word(fat, cluster + cluster / 2);
  return (cluster & 1) != 0 ? pair >> 4 : pair & 0xFFF;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> read_root_file(int fd, const FatVolume& volume,
                                                        const RootEntry& file) {
  if (volume.cluster_bytes == 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(file.size);
  if (file.size == 0) return bytes;
  // Room for every cluster's entry, and the byte a FAT12 entry's last nibble lies in.
  const std::uint64_t entries = std::uint64_t{volume.clusters} + 2;
  std::vector<std::uint8_t> fat(volume.fat16 ? entries * 2 : entries * 3 / 2 + 2);
  if (!read_at(fd, volume.fat_offset, fat)) return std::nullopt;
  const std::uint32_t end_mark = volume.fat16 ? 0xFFF8 : 0xFF8;
  std::uint32_t cluster = file.first_cluster;
  std::size_t done = 0;
  // Bounded by the file's size: each step reads one more cluster of it.
  while (done < bytes.size()) {
    if (cluster < 2 || cluster >= entries) return std::nullopt;
    // A run of clusters that follow each other is read at once.
    const std::uint32_t first = cluster;
    std::size_t count = 0;
    do {
      count += std::min<std::size_t>(volume.cluster_bytes, bytes.size() - done - count);
      cluster = next_cluster(fat, cluster, volume.fat16);
    } while (done + count < bytes.size() && cluster == first + (count / volume.cluster_bytes) &&
             cluster < entries);
    const std::uint64_t at = volume.data_offset + std::uint64_t{first - 2} * volume.cluster_bytes;
    if (!read_at(fd, at, std::span(bytes).subspan(done, count))) return std::nullopt;
    done += count;
  }
  if (cluster < end_mark) return std::nullopt;
  return bytes;
}

}  // namespace qv
