#include "host/launch/launcher.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string_view>

#include "codepage/cp437.h"

namespace vk::host {

namespace {

namespace fs = std::filesystem;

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

// The path without trailing slashes and trailing "." components: what is left ends in the
// component that names the directory ("tree/./" names "tree"). The root stays "/".
std::string NamingPath(std::string path) {
  for (;;) {
    if (path.size() > 1 && path.back() == '/') {
      path.pop_back();
    } else if (path.size() > 2 && path.ends_with("/.")) {
      path.resize(path.size() - 2);
    } else {
      return path;
    }
  }
}

// Why `given` cannot be a drive's root, or an empty text when it can.
std::string RootRefusal(char letter, const std::string& given) {
  const std::string drive = "--drive " + std::string(1, letter) + ": '" + given + "'";
  std::error_code error;
  const fs::path named(NamingPath(given));
  if (fs::is_symlink(fs::symlink_status(named, error))) {
    if (fs::is_directory(named, error)) {
      const fs::path target = fs::canonical(named, error);
      if (!error) {
        return drive + " is a symbolic link; give the directory it points to: " + target.string();
      }
    }
    return drive + " is a symbolic link to '" + fs::read_symlink(named, error).string() +
           "', no existing directory";
  }
  if (given.empty() || !fs::is_directory(named, error)) return drive + " is no existing directory";
  return {};
}

// "X=DIR" with an existing directory that is no symbolic link; an empty text on success, else
// the reason.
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
  const std::string directory(value.substr(2));
  if (std::string refusal = RootRefusal(letter, directory); !refusal.empty()) return refusal;
  std::error_code error;
  const fs::path resolved = fs::canonical(directory, error);
  if (error) return "--drive " + std::string(1, letter) + ": '" + directory + "' cannot be read";
  drives.push_back({letter, resolved.string()});
  return {};
}

bool TakesValue(std::string_view name) {
  return name == "--drive" || name == "--lpt1" || name == "--lpt2" || name == "--lpt3" ||
         name == "--adapter" || name == "--log" || name == "--jobs";
}

// The threads that read directories when --jobs does not say: one for each core the process
// may run on, at most kMostDefaultJobs. With two cores or fewer the walk reads alone: a single
// thread reading ahead keeps no further ahead of the walk than the walk itself would read.
constexpr std::size_t kMostDefaultJobs = 8;
constexpr std::size_t kLeastCoresToReadAhead = 3;
constexpr std::size_t kMostJobs = 64;

std::size_t DefaultJobs() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (::sched_getaffinity(0, sizeof cpus, &cpus) != 0) return 1;
  const auto count = static_cast<std::size_t>(CPU_COUNT(&cpus));
  return count < kLeastCoresToReadAhead ? 1 : std::min(count, kMostDefaultJobs);
}

bool IsFlag(std::string_view name) {
  return name == "--help" || name == "--version" || name == "--trash" || name == "--undo";
}

}  // namespace

dos::Config LaunchOptions::DosConfig() const {
  dos::Config config;
  if (!drives.empty()) config.drives = dos::DriveMapWith(drives);
  config.lpt = lpt;
  // One thread is the walk's own: it reads what no other has read yet. The others read ahead.
  const std::size_t threads = jobs != 0 ? jobs : DefaultJobs();
  config.readers = threads - 1;
  return config;
}

LaunchOptions ParseLaunchArguments(const std::vector<std::string>& args) {
  LaunchOptions options;
  std::vector<std::string> dosArgs;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (optionsEnded || !arg.starts_with('-')) {
      dosArgs.push_back(codepage::Cp437(arg));
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      options.action = LaunchOptions::Action::kHelp;
      return options;
    }
    if (arg == "--version" || arg == "-V") {
      options.action = LaunchOptions::Action::kVersion;
      return options;
    }
    if (arg == "--trash") {
      options.trash = true;
      continue;
    }
    if (arg == "--undo") {
      options.action = LaunchOptions::Action::kUndo;
      continue;
    }
    // The options with a value: "--name value" or "--name=value".
    const std::size_t equals = arg.find('=');
    const std::string name(arg.substr(0, equals));
    if (!TakesValue(name)) {
      if (IsFlag(name)) {
        return Failure("option '" + name + "' takes no value");
      }
      return Failure("unknown option '" + name + "'");
    }
    std::string value;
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
    } else if (name == "--log") {
      if (value.empty()) return Failure("--log wants a file, or - for standard error");
      options.log = value;
    } else if (name == "--jobs") {
      std::size_t jobs = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
      if (error != std::errc() || end != value.data() + value.size() || jobs < 1 ||
          jobs > kMostJobs) {
        return Failure("--jobs wants a number of threads from 1 to " + std::to_string(kMostJobs) +
                       ", not '" + value + "'");
      }
      options.jobs = jobs;
    } else if (name == "--adapter") {
      options.adapter = AdapterNamed(value);
      if (!options.adapter)
        return Failure("--adapter wants mono, cga, ega or vga, not '" + value + "'");
    } else {
      options.lpt[static_cast<std::size_t>(name.back() - '1')] = value;
    }
  }
  if (options.action == LaunchOptions::Action::kUndo && !dosArgs.empty()) {
    return Failure("--undo takes no DOS parameters");
  }
  options.dosArgs = std::move(dosArgs);
  return options;
}

std::string LaunchUsage() {
  return "Usage: veskaro [OPTION]... [--] [DRIVE|ALLE [AUTO]]\n"
         "Finds and deletes superfluous files (backup copies, temporary files) on one drive\n"
         "or on all drives. Drives are host directories.\n"
         "\n"
         "  --drive X=DIR        map drive X: to the directory DIR (repeatable); the given\n"
         "                       drives replace the hard drives C:, D:, ... of the default map;\n"
         "                       DIR itself must not be a symbolic link\n"
         "  --lpt1 TARGET        send the printer port LPT1 to a file or device (appended),\n"
         "                       or to a command when TARGET starts with '|'; also --lpt2, --lpt3\n"
         "  --adapter KIND       the video adapter: mono, cga, ega or vga\n"
         "  --trash              move what a run deletes into the desktop trash instead\n"
         "                       (the home trash, or the trash of the file's own file\n"
         "                       system); a file that cannot be moved stays\n"
         "  --log FILE           append a line per file a run found to FILE ('-': standard\n"
         "                       error): date and time, outcome, size, path\n"
         "  --undo               put back what the last run moved into the trash, then exit\n"
         "  --jobs N             read directories with N threads (1 to 64): the walk's own\n"
         "                       and N - 1 that read ahead of it; by default one for each\n"
         "                       core, at most 8 (1 with two cores or fewer)\n"
         "  -h, --help           show this help and exit\n"
         "  -V, --version        show the version and exit\n"
         "  --                   end of the options: what follows are DOS parameters only\n"
         "\n"
         "Every argument that begins with '-' is an option, before or after the DOS\n"
         "parameters, up to '--'.\n"
         "\n"
         "DOS parameters, in upper or lower case: a drive (C:) or ALLE (all drives from the\n"
         "third on) starts a clean-up run at once; with AUTO as the second parameter the run\n"
         "is unattended and the program ends after it with its status report.\n"
         "\n"
         "Files: run from its build folder, the program keeps its setup file VESKARO.CFG\n"
         "and reads VESKARO.HLP (help) and VESKARO.DRV (screen font) beside the binary.\n"
         "Installed, it keeps VESKARO.CFG in $XDG_CONFIG_HOME/veskaro (~/.config/veskaro)\n"
         "and reads the help and font files from ../share/veskaro beside the binary's folder.\n"
         "Each delete run writes its journal to $XDG_STATE_HOME/veskaro/journal\n"
         "(~/.local/state/veskaro), the ten last kept; --undo reads it.\n"
         "\n"
         "From cron, every night at 3, into the trash, with a log:\n"
         "  0 3 * * * veskaro --trash --log /var/tmp/veskaro.log --drive C=/srv/build C: AUTO\n"
         "\n"
         "Exit status: 0 when done; 1 after a fatal error (too little memory, too) or an\n"
         "interactive start without a terminal; 2 for a bad option; 3 when the drive of an\n"
         "unattended run does not exist. --undo: 0 when every file is back, else 1.\n";
}

}  // namespace vk::host
