#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/os/fcb.h"

namespace qv {

// A file opened for reading through the file services. Reads are random block reads with a
// record size of 1: the record number is the offset and the count is a byte count.
class OpenFile {
 public:
  virtual ~OpenFile() = default;
  // The size in bytes; a larger file than 32 bits can count reports 0xFFFFFFFF.
  virtual std::uint32_t size() const = 0;
  // Reads up to into.size() bytes at offset; returns how many were read.
  virtual std::size_t read(std::uint32_t offset, std::span<std::uint8_t> into) = 0;
  // The whole file as one read took it at the opening, for a file opened to be read so; empty
  // otherwise. Its size and reads answer from these bytes then.
  virtual std::span<const std::uint8_t> whole_content() const { return {}; }
};

// Where the new content of a file goes, piece after piece, so that no caller needs to hold a
// large file whole in memory.
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // Appends the bytes; false when not all of them could be written.
  virtual bool write(std::span<const std::uint8_t> bytes) = 0;
  // The same for bytes that stay where they are, unchanged, until the replacement that called the
  // content writer has returned: a writer that gathers pieces may then take them without a copy.
  virtual bool write_kept(std::span<const std::uint8_t> bytes) { return write(bytes); }
};

// Writes a file's whole new content; false stops the replacement and leaves the old file.
using ContentWriter = std::function<bool(FileWriter&)>;

// What became of an open file's name since the file was read.
enum class FileChange : std::uint8_t {
  none,       // the name still holds the file as it was read (or as accept_replacing found it)
  replaced,   // the name holds another file, or none, or this one in another state; what was
              // read is still whole behind the open file
  rewritten,  // the open file itself was written over: what was read is there no longer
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
  // whole or nothing: a failure leaves any file of that name as it was. An existing file that
  // is read-only is refused.
  virtual bool write_file(std::uint8_t drive, const FcbName& name,
                          std::span<const std::uint8_t> bytes) = 0;

  // Gives an open file the content that write produces as its whole new content, in one step,
  // keeping its name and permissions. A failure anywhere, write's own included, leaves the file
  // as it was. A read-only file is refused, and so is one whose name changed since it was read
  // (change_since_read): whatever the name holds then is left as it is.
  virtual bool replace_contents(OpenFile& file, const ContentWriter& write) = 0;

  // Whether another program (or another run of this one) changed the open file's name or the
  // file since it was read or last replaced. Services that share their files with no one see
  // no change.
  virtual FileChange change_since_read(const OpenFile& /*file*/) { return FileChange::none; }
  // Takes what the open file's name holds now as what a replacement may replace: the user has
  // agreed to lose it. Useless for a file that was rewritten: its own content is gone.
  virtual void accept_replacing(OpenFile& /*file*/) {}

  // Whether the name on that drive is the open file itself, by any name or link to it.
  virtual bool is_same_file(const OpenFile& file, std::uint8_t drive, const FcbName& name) = 0;
};

}  // namespace qv
