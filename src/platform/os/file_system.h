#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/os/fcb.h"

namespace qv {

// A file opened for reading through the file services. Reads are random block reads with a
// record size of 1: the record number is the offset and the count is a byte count.
class OpenFile {
 public:
  virtual ~OpenFile() = default;
  virtual std::uint32_t size() const = 0;
  // Reads up to into.size() bytes at offset; returns how many were read.
  virtual std::size_t read(std::uint32_t offset, std::span<std::uint8_t> into) = 0;
};

// The file services the program uses, by drive and 8 + 3 name.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The current drive, 0 = A.
  virtual std::uint8_t current_drive() const = 0;

  // Opens an existing file; drive 0 is the current drive, 1 is A. Nothing when the drive is not
  // mapped, the name is not a valid file name, or no such file exists.
  virtual std::unique_ptr<OpenFile> open(std::uint8_t drive, const FcbName& name) = 0;

  // Creates the named file, or replaces an existing one, with exactly these bytes. The step is
  // whole or nothing: a failure leaves any file of that name as it was.
  virtual bool write_file(std::uint8_t drive, const FcbName& name,
                          std::span<const std::uint8_t> bytes) = 0;

  // Gives an open file these bytes as its whole new content, in one step, keeping its name and
  // permissions. A failure leaves the file as it was.
  virtual bool replace_contents(OpenFile& file, std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace qv
