// make_demo_exe: writes a QV.EXE with the delivered EDAT for the demonstration and for trying
// the configuration program on.

#include <fcntl.h>
#include <getopt.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "demo_exe/demo_exe.h"

namespace {

// Turns a command line into one generated file on disk. The arguments are parsed into a
// CommandLine whose options go unchanged to the generator, which returns the whole file as bytes
// in memory, and only then is the output opened and written. Parsing functions report their own
// errors on stderr, so main merely picks the exit status: 2 for a bad command line, 1 for failed
// output, 0 for success or printed help.
constexpr int exit_usage = 2;
constexpr int exit_failure = 1;

// The last part of the name the program was run by; make_demo_exe when there is none.
const char* program_name(const char* argv0) {
  if (argv0 == nullptr || *argv0 == '\0') return "make_demo_exe";
  const char* const slash = std::strrchr(argv0, '/');
  // A name that ends in a slash has no last part and is returned whole, so the result is never
  // empty.
  return slash != nullptr && slash[1] != '\0' ? slash + 1 : argv0;
}

// Gives false when the text could not be written.
bool print_usage(const char* program) {
  const qv::demo::Options defaults;
  // printf wants an unsigned for %u, and the braces around the narrower fields widen them while
  // refusing any conversion that could lose bits.
  return std::printf(
             "Usage: %s [OPTION]... OUTFILE\n"
             "Write a QV.EXE whose EDAT holds the contents delivered with version 2.03.\n"
             "\n"
             "  --size N              total file size in bytes, %u to %u (default %u)\n"
             "  --edat-index N        index of EDAT in the %u-byte tail, 0 to 65535 (default %u);\n"
             "                        an EDAT that runs past the end of the file is cut short\n"
             "  --self-addr N         EDAT's address in the word processor's data segment,\n"
             "                        0 to 65535 (default 0x%04X)\n"
             "  --version A.B.C       the three version bytes, each 0 to 255 (default %u.%u.%u)\n"
             "  --second-signature N  put another copy of the EDAT signature at tail index N\n"
             "  --image-size N        the image size the header claims, 1 to %u\n"
             "                        (default: the file size)\n"
             "  --force               replace OUTFILE when it exists (without it, an\n"
             "                        existing file is left as it is and nothing is written)\n"
             "  --help                show this help and exit\n"
             "\n"
             "Numbers are decimal, or hexadecimal with a leading 0x.\n",
             program, qv::demo::tail_length, qv::demo::max_file_size, defaults.file_size,
             qv::demo::tail_length, unsigned{defaults.edat_index}, unsigned{defaults.self_addr},
             unsigned{defaults.version[0]}, unsigned{defaults.version[1]},
             unsigned{defaults.version[2]}, qv::demo::max_file_size) >= 0;
}

void print_usage_hint(const char* program) {
  std::fprintf(stderr, "Try '%s --help' for more information.\n", program);
}

// A whole decimal or 0x-hexadecimal number no greater than max.
std::optional<std::uint64_t> parse_number(std::string_view text, std::uint64_t max) {
  int base = 10;
  // from_chars does not accept a 0x prefix even in base 16, so it is stripped here. A bare "0x" is
  // too short to match, stays decimal, stops at the x and is refused. A leading zero alone does
  // not mean octal: "010" is 10.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
  // Requiring ptr to reach the end refuses trailing text such as "12k". A number too large for 64
  // bits arrives as an error in ec, and signs and spaces are refused because from_chars takes
  // neither for an unsigned value.
  if (text.empty() || ec != std::errc() || ptr != end || value > max) return std::nullopt;
  return value;
}

// "A.B.C" with three numbers of 0 to 255.
std::optional<std::array<std::uint8_t, 3>> parse_version(std::string_view text) {
  std::array<std::uint8_t, 3> version{};
  for (std::size_t i = 0; i < version.size(); ++i) {
    const std::size_t dot = text.find('.');
    const bool last = i + 1 == version.size();
    if (last != (dot == std::string_view::npos)) return std::nullopt;
    auto value = parse_number(text.substr(0, dot), 255);
    if (!value) return std::nullopt;
    version[i] = static_cast<std::uint8_t>(*value);
    if (!last) text.remove_prefix(dot + 1);
  }
  return version;
}

// Always returns false, so that a caller can report the value and give up in one return statement.
bool bad_value(const char* program, const char* option, const char* value, const char* expected) {
  std::fprintf(stderr, "%s: invalid value '%s' for %s: expected %s\n", program, value, option,
               expected);
  print_usage_hint(program);
  return false;
}

// These are the values getopt_long hands back. They start at 1 and stay clear of its own results,
// -1 at the end of the options and '?' for an error.
enum OptionId : int {
  kSize = 1,
  kEdatIndex,
  kSelfAddr,
  kVersion,
  kSecondSignature,
  kImageSize,
  kForce,
  kHelp,
};

// Fields keep their defaults unless an option sets them; outfile stays empty when help is asked
// for.
struct CommandLine {
  qv::demo::Options options;
  std::string outfile;
  bool force = false;
  bool help = false;
};

// Returns false only after a message has gone to stderr. When an option is repeated, the last
// value wins.
bool parse_command_line(const char* program, int argc, char** argv, CommandLine& line) {
  // The null third member makes getopt_long return the fourth, and the all-zero entry marks the
  // end of the table.
  static const option long_options[] = {
      {"size", required_argument, nullptr, kSize},
      {"edat-index", required_argument, nullptr, kEdatIndex},
      {"self-addr", required_argument, nullptr, kSelfAddr},
      {"version", required_argument, nullptr, kVersion},
      {"second-signature", required_argument, nullptr, kSecondSignature},
      {"image-size", required_argument, nullptr, kImageSize},
      {"force", no_argument, nullptr, kForce},
      {"help", no_argument, nullptr, kHelp},
      {nullptr, 0, nullptr, 0},
  };
  opterr = 1;  // getopt_long reports unknown options and missing values itself
  int id = 0;
  while ((id = getopt_long(argc, argv, "", long_options, nullptr)) != -1) {
    switch (id) {
      case kSize: {
        auto size = parse_number(optarg, qv::demo::max_file_size);
        // The lower bound keeps the file at least as long as the tail. The limits in the message
        // are written out as text, so they must be changed along with the constants.
        if (!size || *size < qv::demo::tail_length) {
          return bad_value(program, "--size", optarg, "a number from 20000 to 33553920");
        }
        line.options.file_size = static_cast<std::uint32_t>(*size);
        break;
      }
      case kEdatIndex:
      case kSelfAddr:
      case kSecondSignature: {
        auto value = parse_number(optarg, 0xFFFF);
        if (!value) {
          const char* name = id == kEdatIndex  ? "--edat-index"
                             : id == kSelfAddr ? "--self-addr"
                                               : "--second-signature";
          return bad_value(program, name, optarg, "a number from 0 to 65535");
        }
        // The limit of 0xFFFF given to parse_number makes this narrowing lossless.
        const auto word = static_cast<std::uint16_t>(*value);
        if (id == kEdatIndex) line.options.edat_index = word;
        if (id == kSelfAddr) line.options.self_addr = word;
        if (id == kSecondSignature) line.options.second_signature_index = word;
        break;
      }
      case kImageSize: {
        auto size = parse_number(optarg, qv::demo::max_file_size);
        // Only zero and values above the maximum are refused: the claimed size is not compared
        // with the file size, so the two may differ.
        if (!size || *size == 0)
          return bad_value(program, "--image-size", optarg, "a number from 1 to 33553920");
        line.options.image_size = static_cast<std::uint32_t>(*size);
        break;
      }
      case kVersion: {
        auto version = parse_version(optarg);
        if (!version)
          return bad_value(program, "--version", optarg, "A.B.C with A, B, C from 0 to 255");
        line.options.version = *version;
        break;
      }
      case kForce:
        line.force = true;
        break;
      case kHelp:
        // Returning at once lets --help work without OUTFILE and leaves later arguments unread; a
        // bad option before it still fails.
        line.help = true;
        return true;
      default:
        // getopt_long has already printed what was wrong, so only the hint is added.
        print_usage_hint(program);
        return false;
    }
  }
  // After the loop optind is the index of the first argument that is not an option, and exactly
  // one must remain.
  if (optind == argc) {
    std::fprintf(stderr, "%s: missing OUTFILE\n", program);
    print_usage_hint(program);
    return false;
  }
  if (argc - optind > 1) {
    std::fprintf(stderr, "%s: unexpected argument '%s'\n", program, argv[optind + 1]);
    print_usage_hint(program);
    return false;
  }
  line.outfile = argv[optind];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The package installs the generator as qvconfig-make-demo: it says the name it was run by.
  const char* const program = program_name(argc > 0 ? argv[0] : nullptr);
  CommandLine line;
  if (!parse_command_line(program, argc, argv, line)) return exit_usage;
  // stdout is buffered, so a full disk may show only at the flush; checking both calls lets the
  // exit status tell.
  if (line.help) return print_usage(program) && std::fflush(stdout) == 0 ? 0 : exit_failure;

  const std::vector<std::uint8_t> file = qv::demo::make_demo_exe(line.options);
  // A user of the package runs this where a real QV.EXE may well be: an existing file is only
  // replaced when asked.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (line.force ? O_TRUNC : O_EXCL);
  // O_CREAT with O_EXCL tests for the file and creates it in one step, failing with EEXIST, so no
  // separate check is needed. The mode applies only to a newly created file and is reduced by the
  // umask.
  const int out = ::open(line.outfile.c_str(), flags, 0644);
  if (out < 0) {
    if (errno == EEXIST) {
      std::fprintf(stderr, "%s: '%s' exists; nothing was written (--force replaces it)\n", program,
                   line.outfile.c_str());
    } else {
      std::fprintf(stderr, "%s: cannot write '%s': %s\n", program, line.outfile.c_str(),
                   std::strerror(errno));
    }
    return exit_failure;
  }
  std::size_t done = 0;
  // write may accept fewer bytes than asked, so done advances by what was taken and the next call
  // resumes there. An interrupted call is simply repeated.
  while (done < file.size()) {
    const ssize_t n = ::write(out, file.data() + done, file.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Saved before close, which may change errno. A complete write counts as 0 whatever an earlier
  // interrupted call left behind.
  const int write_errno = done == file.size() ? 0 : (errno != 0 ? errno : EIO);
  // close comes first in the condition so that it runs even after a failed write. Its own failure
  // counts too, since some file systems report write errors only then, but an earlier write error
  // is the one shown.
  if (::close(out) != 0 || write_errno != 0) {
    std::fprintf(stderr, "%s: cannot write '%s': %s\n", program, line.outfile.c_str(),
                 std::strerror(write_errno != 0 ? write_errno : errno));
    return exit_failure;
  }
  return 0;
}
