#include "run_rig.h"

namespace vk::run::test {

namespace {

dos::Config ConfigOf(const RigOptions& options) {
  dos::Config config;
  config.drives =
      options.drives.empty() ? std::vector<dos::DriveMapping>{{'C', options.root}} : options.drives;
  for (const auto& d : options.extraDrives) config.drives.push_back(d);
  config.drives = dos::DriveMapWith(config.drives);
  // Unless told otherwise the program lies on drive C:, so that it has no drive of its own.
  config.hostExecutable =
      options.executable.empty() ? options.root + "/VESKARO.EXE" : options.executable;
  config.hostWorkingDirectory =
      options.workingDirectory.empty() ? options.root : options.workingDirectory;
  return config;
}

}  // namespace

void AnswerConsole::PumpInput(pc::Keyboard& keyboard, pc::Mouse& mouse, int waitMs) {
  if (waitMs < 0 && !answers_.empty()) {
    Reply reply = std::move(answers_.front());
    answers_.pop_front();
    if (reply.before) reply.before();
    keyboard.Push(reply.key);
    return;
  }
  if (waitMs == 0) {
    ++polls_;
    if (!interrupts_.empty() && interrupts_.front().condition()) {
      keyboard.Push(interrupts_.front().key);
      interrupts_.pop_front();
      return;
    }
  }
  inner.PumpInput(keyboard, mouse, waitMs);
}

RunRig::RunRig(const RigOptions& options)
    : pc(console, ConfigOf(options), {}),
      screen(pc),
      font(screen),
      kit(screen, font),
      drives(util::BuildDriveTable(pc.dos())),
      run(RunEnvironment{kit, settings, statistics, drives, options.unattended}) {
  config::InstallDefaultSettings(settings);
}

void RunRig::SetRules(std::initializer_list<Rule> rules, uint8_t scanMode) {
  settings = config::SettingsRecord{};
  settings.scanMode = scanMode;
  std::size_t i = 0;
  for (const Rule& rule : rules) {
    settings.mask[i].Assign(rule.mask);
    settings.ext[i].Assign(rule.ext);
    settings.confirm[i] = rule.confirm;
    ++i;
  }
}

}  // namespace vk::run::test
