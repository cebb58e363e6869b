// What the menu commands "Setup laden" and "Setup sichern" tell the user: error boxes in the
// red scheme for what went wrong, and a short notice, which a key or click ends early, for a
// setup file loaded or saved.
#pragma once

#include <string_view>

#include "config/setup_file.h"
#include "screen/window_kit.h"

namespace vk::config {

class SetupFileBoxes : public SetupFileMessages {
 public:
  explicit SetupFileBoxes(screen::WindowKit& kit) : kit_(kit) {}

  void DriveNotReady() override;
  void FileNotFound(std::string_view programDir) override;
  void FileUnreadable(std::string_view setupPath) override;
  void Loaded() override;
  void NoRoom() override;
  void WriteFailed(std::string_view setupPath) override;
  void Saved(std::string_view setupPath) override;

 private:
  screen::WindowKit& kit_;
};

}  // namespace vk::config
