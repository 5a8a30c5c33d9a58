#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qv {

// The program's output stream on its way to the host.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual void put_byte(std::uint8_t byte) = 0;
  // A run of bytes, as put_byte would take them one by one.
  virtual void put_bytes(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) put_byte(byte);
  }
  virtual void flush() = 0;
};

// Bytes to a file descriptor unchanged, written in blocks. The program goes on when a write
// fails (a screen that cannot be shown is no reason to lose the user's work), and the first
// failure is kept for the exit status.
class FdOutput final : public OutputSink {
 public:
  explicit FdOutput(int fd) : fd_(fd) {}
  ~FdOutput() override { flush(); }
  FdOutput(const FdOutput&) = delete;
  FdOutput& operator=(const FdOutput&) = delete;
  void put_byte(std::uint8_t byte) override;
  void put_bytes(std::span<const std::uint8_t> bytes) override;
  void flush() override;
  // The errno value of the first write that failed; 0 while every one has succeeded.
  int error() const { return error_; }

 private:
  int fd_;
  std::vector<std::uint8_t> buffer_;
  int error_ = 0;
};

}  // namespace qv
