// The character devices of DOS: LPT1, LPT2, LPT3, PRN (the same as LPT1) and NUL. Their names
// stand in every directory, with or without an extension. A printer port sends its bytes,
// unchanged and in order, to a file or device path (appended to) or to the standard input of a
// command ("|lp -o raw"), whose own output goes nowhere.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vk::dos {

enum class Device : uint8_t { kNone, kNul, kLpt1, kLpt2, kLpt3 };

// The device a path component names (upper case, code page 437), or kNone.
Device DeviceOf(std::string_view component);
// The name DOS gives the device ("NUL", "LPT1", …).
std::string_view DeviceName(Device device);

class DeviceSink {
 public:
  virtual ~DeviceSink() = default;
  // Writes all bytes; false with a DOS error code when the device cannot take them.
  virtual bool Write(const void* data, std::size_t count, int& error) = 0;
  // Ends the output (for a command: waits for it); a DOS error code.
  virtual int Close() = 0;
};

// Opens a device for output. `lptTargets` are the configured targets of LPT1..LPT3; an empty
// LPT1 target means "|lp -o raw" where an lp command exists. Null with a DOS error code when the
// port is not ready.
std::unique_ptr<DeviceSink> OpenDevice(Device device, const std::array<std::string, 3>& lptTargets,
                                       int& error);

}  // namespace vk::dos
