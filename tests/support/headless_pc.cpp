/*
 * Splits one set of test options between the headless console and the DOS configuration, then
 * builds console, PC and screen in their declaration order, because the PC runs on the console and
 * the screen on the PC.
 */
#include "support/headless_pc.h"

namespace vk::test {
namespace {

host::HeadlessConsole::Options ConsoleOptions(const HeadlessPcOptions& options) {
  host::HeadlessConsole::Options out;
  out.adapter = options.adapter;
  out.mouse = options.mouse;
  out.start = options.start;
  return out;
}

dos::Config DosConfig(const HeadlessPcOptions& options) {
  dos::Config config;
  config.drives = options.drives;
  config.hostWorkingDirectory = options.workingDirectory;
  config.hostExecutable = options.executable;
  config.lpt = options.lpt;
  return config;
}

}  // namespace

HeadlessPc::HeadlessPc(const HeadlessPcOptions& options)
    : console(ConsoleOptions(options)), pc(console, DosConfig(options), options.args), screen(pc) {}

}  // namespace vk::test
