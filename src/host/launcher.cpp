#include "host/launcher.h"

#include <filesystem>
#include <string_view>

#include "pc/cp437.h"

namespace vk::host {

namespace {

LaunchOptions Failure(std::string message) {
  LaunchOptions options;
  options.action = LaunchOptions::Action::kError;
  options.error = std::move(message);
  return options;
}

std::optional<pc::Adapter> AdapterNamed(std::string_view name) {
  if (name == "mono") return pc::Adapter::kMda;
  if (name == "cga") return pc::Adapter::kCga;
  if (name == "ega") return pc::Adapter::kEga;
  if (name == "vga") return pc::Adapter::kVga;
  return std::nullopt;
}

// "X=DIR" with an existing directory; an empty text on success, else the reason.
std::string AddDrive(std::string_view value, std::vector<dos::DriveMapping>& drives) {
  const std::size_t equals = value.find('=');
  if (equals != 1) return "--drive wants LETTER=DIRECTORY, not '" + std::string(value) + "'";
  char letter = value[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z')
    return "--drive: '" + std::string(1, value[0]) + "' is no drive letter";
  for (const dos::DriveMapping& drive : drives) {
    if (drive.letter == letter)
      return "--drive: drive " + std::string(1, letter) + ": is given twice";
  }
  const std::filesystem::path directory(std::string(value.substr(2)));
  std::error_code error;
  if (directory.empty() || !std::filesystem::is_directory(directory, error)) {
    return "--drive " + std::string(1, letter) + ": '" + directory.string() +
           "' is no existing directory";
  }
  const std::filesystem::path absolute = std::filesystem::absolute(directory, error);
  drives.push_back({letter, (error ? directory : absolute).lexically_normal().string()});
  return {};
}

}  // namespace

dos::Config LaunchOptions::DosConfig() const {
  dos::Config config;
  if (!drives.empty()) config.drives = dos::DriveMapWith(drives);
  config.lpt = lpt;
  return config;
}

LaunchOptions ParseLaunchArguments(const std::vector<std::string>& args) {
  LaunchOptions options;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (!arg.starts_with("--")) break;
    if (arg == "--help") {
      options.action = LaunchOptions::Action::kHelp;
      return options;
    }
    if (arg == "--version") {
      options.action = LaunchOptions::Action::kVersion;
      return options;
    }
    // The options with a value: "--name value" or "--name=value".
    const std::size_t equals = arg.find('=');
    const std::string name(arg.substr(0, equals));
    std::string value;
    if (name != "--drive" && name != "--lpt1" && name != "--lpt2" && name != "--lpt3" &&
        name != "--adapter") {
      return Failure("unknown option '" + name + "'");
    }
    if (equals != std::string_view::npos) {
      value = std::string(arg.substr(equals + 1));
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return Failure("option '" + name + "' needs a value");
    }
    if (name == "--drive") {
      if (std::string reason = AddDrive(value, options.drives); !reason.empty()) {
        return Failure(reason);
      }
    } else if (name == "--adapter") {
      options.adapter = AdapterNamed(value);
      if (!options.adapter)
        return Failure("--adapter wants mono, cga, ega or vga, not '" + value + "'");
    } else {
      options.lpt[static_cast<std::size_t>(name.back() - '1')] = value;
    }
  }
  for (; i < args.size(); ++i) options.dosArgs.push_back(pc::Cp437(args[i]));
  return options;
}

std::string LaunchUsage() {
  return "Usage: veskaro [OPTION]... [--] [DRIVE|ALLE [AUTO]]\n"
         "Finds and deletes superfluous files (backup copies, temporary files) on one drive\n"
         "or on all drives. Drives are host directories.\n"
         "\n"
         "  --drive X=DIR        map drive X: to the directory DIR (repeatable); the given\n"
         "                       drives replace the hard drives C:, D:, ... of the default map\n"
         "  --lpt1 TARGET        send the printer port LPT1 to a file or device (appended),\n"
         "                       or to a command when TARGET starts with '|'; also --lpt2, --lpt3\n"
         "  --adapter KIND       the video adapter: mono, cga, ega or vga\n"
         "  --help               show this help and exit\n"
         "  --version            show the version and exit\n"
         "\n"
         "DOS parameters: a drive (C:) or ALLE (all drives from the third on) starts a\n"
         "clean-up run at once; with AUTO as the second parameter the run is unattended and\n"
         "the program ends after it with its status report.\n"
         "\n"
         "Exit status: 0 when done, 1 after a fatal error or an interactive start without a\n"
         "terminal, 2 for a bad option.\n";
}

}  // namespace vk::host
