#include "screen/font_reader.h"

#include <algorithm>
#include <vector>

namespace vk::screen {

namespace ff = font_file;

namespace {

// Reads up to the layout's size; a shorter file leaves the rest of the buffer zero.
bool ReadWholeFile(dos::Dos& dos, std::string_view path, std::vector<uint8_t>& buffer) {
  int handle = dos.Open(path, dos::Access::kRead);
  if (handle < 0) return false;
  size_t filled = 0;
  while (filled < buffer.size()) {
    int64_t got = dos.Read(handle, buffer.data() + filled, buffer.size() - filled);
    if (got <= 0) break;
    filled += static_cast<size_t>(got);
  }
  dos.Close(handle);
  return true;
}

bool HasSignature(const std::vector<uint8_t>& buffer) {
  return buffer[0] == ff::kSignatureLength &&
         std::equal(ff::kSignature.begin(), ff::kSignature.end(), buffer.begin() + 1);
}

}  // namespace

bool ReadFontFile(pc::Pc& pc, int fontNo, std::string_view path, uint8_t& height,
                  FontGlyphs& glyphs) {
  height = 0;
  glyphs.fill(0);
  if (!ff::ValidFont(fontNo)) return false;
  // The whole file is read into one work buffer; without room for it no font is loaded.
  if (pc.MaxAvail() < static_cast<int64_t>(ff::kFileSize)) return false;
  std::vector<uint8_t> buffer(ff::kFileSize, 0);
  dos::Dos& dos = pc.dos();
  bool opened = ReadWholeFile(dos, path, buffer);
  dos.ClearError();
  if (!opened || !HasSignature(buffer)) return false;
  height = ff::HasHeightByte(fontNo) ? buffer[ff::HeightOffset(fontNo)]
                                     : static_cast<uint8_t>(ff::FixedHeight(fontNo));
  auto block = buffer.begin() + static_cast<std::ptrdiff_t>(ff::BlockOffset(fontNo));
  std::copy(block, block + static_cast<std::ptrdiff_t>(ff::kBlockSize), glyphs.begin());
  return true;
}

}  // namespace vk::screen
