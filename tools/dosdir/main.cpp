// dosdir: what the DOS layer shows of a host directory, for looking at a drive the way the
// program sees it.
//
//   dosdir [--drive X=DIR]… [--attr HEX] PATTERN   entries find-first/next returns
//   dosdir [--drive X=DIR]… --resolve PATH         the host path a DOS path leads to
//
// Exit code 0 when something was found, 1 when nothing was, 2 on bad usage.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "codepage/cp437.h"
#include "pc/dos/dos.h"

namespace {

constexpr int kFound = 0;
constexpr int kNothing = 1;
constexpr int kUsage = 2;

struct Options {
  std::vector<vk::dos::DriveMapping> drives;
  uint8_t mask = vk::dos::attr::kAll;
  bool resolve = false;
  std::string argument;
};

int Usage(const char* why) {
  std::fprintf(stderr,
               "dosdir: %s\n"
               "usage: dosdir [--drive X=DIR]... [--attr HEX] PATTERN\n"
               "       dosdir [--drive X=DIR]... --resolve PATH\n",
               why);
  return kUsage;
}

bool ParseMask(std::string_view text, uint8_t& mask) {
  if (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X") text.remove_prefix(2);
  if (text.empty() || text.size() > 2) return false;
  unsigned value = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return false;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  mask = static_cast<uint8_t>(value);
  return true;
}

// Parses the command line; an empty text when it is fine, else what is wrong.
std::string ParseOptions(int argc, char** argv, Options& options) {
  bool haveArgument = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--drive") {
      if (!hasValue) return "--drive needs X=DIR";
      const std::string_view mapping = argv[++i];
      const char letter = mapping.empty() ? 0 : static_cast<char>(mapping[0] & ~0x20);
      if (mapping.size() < 3 || mapping[1] != '=' || letter < 'A' || letter > 'Z') {
        return "bad drive: " + std::string(mapping);
      }
      options.drives.push_back({letter, std::string(mapping.substr(2))});
    } else if (arg == "--attr") {
      if (!hasValue || !ParseMask(argv[++i], options.mask)) return "--attr needs a hex mask";
    } else if (arg == "--resolve") {
      options.resolve = true;
    } else if (!arg.empty() && arg.front() == '-' && arg != "-") {
      return "unknown option " + std::string(arg);
    } else if (haveArgument) {
      return "more than one path given";
    } else {
      options.argument = std::string(arg);
      haveArgument = true;
    }
  }
  return haveArgument ? std::string() : std::string("no path given");
}

std::string AttributeLetters(uint8_t attributes) {
  static constexpr char kLetters[] = "RHSVDA";
  std::string text;
  for (int bit = 0; bit < 6; ++bit) text.push_back((attributes >> bit) & 1 ? kLetters[bit] : '-');
  return text;
}

void PrintEntry(const vk::dos::FindRecord& record) {
  std::string name = record.name;
  if (name.size() < 12) name.append(12 - name.size(), ' ');
  const vk::dos::UnpackedStamp s = vk::dos::UnpackStamp(record.date, record.time);
  std::printf("%s %s %llu %02d.%02d.%04d %02d:%02d\n", vk::codepage::Utf8FromCp437(name).c_str(),
              AttributeLetters(record.attr).c_str(), static_cast<unsigned long long>(record.size),
              s.day, s.month, s.year, s.hour, s.minute);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const std::string problem = ParseOptions(argc, argv, options);
  if (!problem.empty()) return Usage(problem.c_str());

  vk::dos::Config config;
  if (!options.drives.empty()) config.drives = vk::dos::DriveMapWith(options.drives);
  vk::dos::Dos dos(std::move(config));
  const std::string path = vk::codepage::Cp437(options.argument);

  if (options.resolve) {
    const std::optional<std::string> host = dos.HostPath(path);
    if (!host) {
      std::fprintf(stderr, "dosdir: %s: DOS error %d\n", options.argument.c_str(), dos.TakeError());
      return kNothing;
    }
    std::printf("%s\n", host->c_str());
    return kFound;
  }

  vk::dos::FindRecord record;
  if (!dos.FindFirst(path, options.mask, record)) {
    const int error = dos.TakeError();
    if (error != vk::dos::kFileNotFound && error != vk::dos::kNoMoreFiles) {
      std::fprintf(stderr, "dosdir: %s: DOS error %d\n", options.argument.c_str(), error);
    }
    return kNothing;
  }
  do {
    PrintEntry(record);
  } while (dos.FindNext(record));
  return kFound;
}
