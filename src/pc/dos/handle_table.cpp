#include "pc/dos/handle_table.h"

namespace vk::dos {

int HandleTable::Add(std::unique_ptr<OpenFile> file) {
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (files_[i] == nullptr) {
      files_[i] = std::move(file);
      return kFirst + static_cast<int>(i);
    }
  }
  if (files_.size() >= static_cast<std::size_t>(kMax)) return -1;
  files_.push_back(std::move(file));
  return kFirst + static_cast<int>(files_.size() - 1);
}

OpenFile* HandleTable::Get(int handle) {
  const int i = handle - kFirst;
  if (i < 0 || i >= static_cast<int>(files_.size())) return nullptr;
  return files_[static_cast<std::size_t>(i)].get();
}

std::unique_ptr<OpenFile> HandleTable::Take(int handle) {
  if (Get(handle) == nullptr) return nullptr;
  return std::move(files_[static_cast<std::size_t>(handle - kFirst)]);
}

}  // namespace vk::dos
