// The setup file VESKARO.CFG in the program directory: exactly one settings record of 127
// bytes. Loading replaces the record with what the file holds; saving writes a new file beside
// the old one and then puts it in its place, so a failed save never leaves a truncated file.
#pragma once

#include <string>
#include <string_view>

#include "config/settings_record.h"
#include "pc/dos/dos.h"

namespace vk::config {

// What the user is told about loading and saving. The menu commands hand one in; the load at
// start-up hands none and stays silent.
class SetupFileMessages {
 public:
  virtual ~SetupFileMessages() = default;
  // Loading: the program directory's drive is not ready.
  virtual void DriveNotReady() = 0;
  // Loading: there is no setup file in the program directory.
  virtual void FileNotFound(std::string_view programDir) = 0;
  // Loading: the setup file exists but cannot be opened; nothing was loaded.
  virtual void FileUnreadable(std::string_view setupPath) = 0;
  virtual void Loaded() = 0;
  // Saving: the drive is not ready or has no room for the file; nothing was written.
  virtual void NoRoom() = 0;
  // Saving: the file could not be written; the old setup file is unchanged.
  virtual void WriteFailed(std::string_view setupPath) = 0;
  virtual void Saved(std::string_view setupPath) = 0;
};

// programDir + "\VESKARO.CFG".
std::string SetupFilePath(std::string_view programDir);

// Reads the setup file into the settings record. A drive that is not ready or a missing file
// leave the record as it is. A file shorter than the record replaces only its start; read errors
// after opening are not reported and the load counts as done. True when the file was loaded.
bool LoadSetupFile(dos::Dos& dos, std::string_view programDir, Configuration& configuration,
                   SetupFileMessages* messages);

// Writes the settings record to the setup file. True when it was saved.
bool SaveSetupFile(dos::Dos& dos, std::string_view programDir, Configuration& configuration,
                   SetupFileMessages* messages);

}  // namespace vk::config
