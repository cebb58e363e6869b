#include "host/consoles.h"

#include "host/batch_console.h"

namespace vk::host {

std::unique_ptr<pc::Host> MakeBatchConsole() {
  return std::make_unique<BatchConsole>();
}

}  // namespace vk::host
