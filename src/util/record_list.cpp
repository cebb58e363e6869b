#include "util/record_list.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "codepage/cp437.h"
#include "toolkit/screen.h"

namespace vk::util {

namespace {

constexpr uint8_t kWhiteOnBlack = 0x0F;
constexpr int kFatalPauseMs = 1000;

}  // namespace

void RecordList::Init(uint16_t recordSize, int32_t firstIndex) {
  if (recordSize == 0 || recordSize > kMaxRecordSize) FailRecordSize(recordSize);
  blocks_.clear();
  recordSize_ = recordSize;
  perBlock_ = std::max<std::size_t>(1, kBlockBytes / recordSize);
  firstIndex_ = firstIndex;
  lastIndex_ = firstIndex - 1;
}

bool RecordList::Append(const void* record) {
  if (pc_.MaxAvail() <= kMemoryReserve) return false;
  return AppendAlways(record);
}

bool RecordList::AppendAlways(const void* record) {
  const auto at = static_cast<std::size_t>(int64_t{lastIndex_} + 1 - firstIndex_);
  if (at % perBlock_ == 0) {
    blocks_.push_back(std::make_unique_for_overwrite<uint8_t[]>(perBlock_ * recordSize_));
  }
  std::memcpy(blocks_.back().get() + (at % perBlock_) * recordSize_, record, recordSize_);
  ++lastIndex_;
  return true;
}

bool RecordList::Get(int32_t index, void* buffer) const {
  std::memset(buffer, 0, recordSize_);
  if (index < firstIndex_ || index > lastIndex_) return false;
  const auto at = static_cast<std::size_t>(int64_t{index} - firstIndex_);
  std::memcpy(buffer, blocks_[at / perBlock_].get() + (at % perBlock_) * recordSize_, recordSize_);
  return true;
}

void RecordList::Done() {
  blocks_.clear();
  blocks_.shrink_to_fit();
  firstIndex_ = 0;
  lastIndex_ = 0;
  recordSize_ = 0;
}

void RecordList::FailRecordSize(uint16_t recordSize) {
  tk::Screen screen(pc_);
  screen.HideMouse();
  screen.ResetWindow();
  screen.SetTextAttr(kWhiteOnBlack);
  screen.ClearWindow();
  const std::string lines[] = {
      "OPLISTE: ERROR\a",
      "         Die Größe ihres Records ("_cp + std::to_string(recordSize) +
          " Bytes) überschreitet"_cp,
      "         die " + std::to_string(kMaxRecordSize) + " Bytes-Grenze.",
      "         Bitte die CONST VektorLength in OPLISTE vergrößern"_cp,
      "         und Unit neu kompilieren oder Typ verkleinern.",
  };
  for (const std::string& line : lines) screen.WriteStdout(line + "\r\n");
  screen.Delay(kFatalPauseMs);
  pc_.Terminate(1);
}

}  // namespace vk::util
