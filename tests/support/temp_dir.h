// A temporary directory for tests that need a real file system, removed with everything in it
// (however deep) when the object goes. Paths given to the helpers are relative to the directory
// ("a/b.bak"); missing parent directories are created. Each helper returns the host path it made.
#pragma once

#include <sys/types.h>
#include <cstdint>
#include <string>
#include <string_view>

namespace vk::test {

// A local time for a file's modification stamp.
struct Stamp {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string Path(std::string_view relative) const;

  std::string File(std::string_view relative, std::string_view content = {});
  // A file of `size` bytes without writing them (sparse).
  std::string FileOfSize(std::string_view relative, uint64_t size);
  std::string Dir(std::string_view relative);
  std::string Symlink(std::string_view relative, std::string_view target);
  std::string Fifo(std::string_view relative);
  void Chmod(std::string_view relative, mode_t mode);
  // Sets the modification time (of a symlink itself, not its target).
  void SetMtime(std::string_view relative, const Stamp& stamp);

  bool Exists(std::string_view relative) const;  // without following a final symlink
  std::string Read(std::string_view relative) const;
  mode_t Mode(std::string_view relative) const;  // permission bits

 private:
  void MakeParents(std::string_view relative);
  std::string path_;
};

// Runs `body` in a forked child that has dropped root for the user and group "nobody", and
// returns the body's result, 0..254 (or -1 when the child could not run it or died). Use it where a
// test needs a permission to be denied while the tests run as root.
int RunUnprivileged(int (*body)(void*), void* context);

template <typename F>
int RunUnprivileged(F&& body) {
  return RunUnprivileged([](void* f) { return (*static_cast<F*>(f))(); }, &body);
}

}  // namespace vk::test
