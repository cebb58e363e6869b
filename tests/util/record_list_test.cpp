#include "util/record_list.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "codepage/cp437.h"
#include "host/consoles/script_error.h"
#include "support/headless_pc.h"

namespace vk::util {
namespace {

using Record = std::array<uint8_t, 100>;

Record Filled(uint8_t value) {
  Record record;
  record.fill(value);
  return record;
}

TEST(RecordList, AnEmptyListAnswersEveryLookupWithZeros) {
  test::HeadlessPc h;
  RecordList list(h.pc);
  list.Init(100, 1);
  EXPECT_EQ(list.recordSize(), 100);
  EXPECT_EQ(list.firstIndex(), 1);
  EXPECT_EQ(list.lastIndex(), 0);
  Record buffer = Filled(0xEE);
  EXPECT_FALSE(list.Get(1, buffer.data()));
  EXPECT_EQ(buffer, Filled(0));
}

TEST(RecordList, IndexesFollowTheAppendOrder) {
  test::HeadlessPc h;
  RecordList list(h.pc);
  list.Init(100, 1);
  for (uint8_t value : {11, 22, 33}) {
    const Record record = Filled(value);
    EXPECT_TRUE(list.Append(record.data()));
  }
  EXPECT_EQ(list.lastIndex(), 3);
  Record buffer = Filled(0xEE);
  EXPECT_TRUE(list.Get(2, buffer.data()));
  EXPECT_EQ(buffer, Filled(22));
  EXPECT_TRUE(list.Get(3, buffer.data()));
  EXPECT_EQ(buffer, Filled(33));
  for (int32_t outside : {0, 4, -1}) {
    buffer = Filled(0xEE);
    EXPECT_FALSE(list.Get(outside, buffer.data())) << outside;
    EXPECT_EQ(buffer, Filled(0)) << outside;
  }
}

TEST(RecordList, CountsFromTheFirstIndexGiven) {
  test::HeadlessPc h;
  RecordList list(h.pc);
  list.Init(4, 10);
  EXPECT_EQ(list.lastIndex(), 9);
  const uint8_t record[4] = {1, 2, 3, 4};
  list.Append(record);
  EXPECT_EQ(list.lastIndex(), 10);
  uint8_t buffer[4] = {};
  EXPECT_TRUE(list.Get(10, buffer));
  EXPECT_EQ(std::memcmp(buffer, record, 4), 0);
  EXPECT_FALSE(list.Get(9, buffer));
}

TEST(RecordList, TheCallerKeepsItsBuffer) {
  test::HeadlessPc h;
  RecordList list(h.pc);
  list.Init(100, 1);
  Record record = Filled(5);
  list.Append(record.data());
  record.fill(6);
  Record buffer{};
  list.Get(1, buffer.data());
  EXPECT_EQ(buffer, Filled(5));
}

TEST(RecordList, HoldsAHundredThousandRecords) {
  test::HeadlessPc h;
  RecordList list(h.pc);
  list.Init(100, 1);
  Record record{};
  for (int32_t i = 1; i <= 100000; ++i) {
    std::memcpy(record.data(), &i, sizeof i);
    ASSERT_TRUE(list.Append(record.data()));
  }
  Record buffer{};
  for (int32_t i : {1, 2, 50000, 50001, 99999, 100000}) {
    ASSERT_TRUE(list.Get(i, buffer.data()));
    int32_t stored = 0;
    std::memcpy(&stored, buffer.data(), sizeof stored);
    EXPECT_EQ(stored, i);
  }
}

TEST(RecordList, LowMemoryStopsAppendButNotAppendAlways) {
  test::HeadlessPc h;
  RecordList list(h.pc);
  list.Init(100, 1);
  const Record record = Filled(1);
  h.pc.SetMaxAvail(10241);
  EXPECT_TRUE(list.Append(record.data()));
  h.pc.SetMaxAvail(10240);
  EXPECT_FALSE(list.Append(record.data()));
  EXPECT_EQ(list.lastIndex(), 1);
  h.pc.SetMaxAvail(0);
  EXPECT_FALSE(list.Append(record.data()));
  EXPECT_TRUE(list.AppendAlways(record.data()));
  EXPECT_EQ(list.lastIndex(), 2);
}

TEST(RecordList, DoneEmptiesTheListForANewInit) {
  test::HeadlessPc h;
  RecordList list(h.pc);
  list.Init(100, 1);
  const Record record = Filled(1);
  list.Append(record.data());
  list.Done();
  EXPECT_EQ(list.firstIndex(), 0);
  EXPECT_EQ(list.lastIndex(), 0);
  EXPECT_EQ(list.recordSize(), 0);
  list.Init(69, 1);
  EXPECT_EQ(list.lastIndex(), 0);
  uint8_t buffer[69];
  EXPECT_FALSE(list.Get(1, buffer));
}

TEST(RecordList, TheLargestRecordSizeIsAccepted) {
  test::HeadlessPc h;
  RecordList list(h.pc);
  list.Init(4096, 1);
  std::vector<uint8_t> record(4096, 9);
  EXPECT_TRUE(list.Append(record.data()));
  std::vector<uint8_t> buffer(4096);
  EXPECT_TRUE(list.Get(1, buffer.data()));
  EXPECT_EQ(buffer, record);
}

TEST(RecordList, ABadRecordSizeStopsTheProgram) {
  for (uint16_t size : {uint16_t{0}, uint16_t{4097}}) {
    test::HeadlessPc h;
    h.pc.video().Fill(0, 0, 24, 79, pc::Cell{'#', 0x1E});
    RecordList list(h.pc);
    int exitCode = -1;
    try {
      list.Init(size, 1);
    } catch (const host::ProgramExit& exit) {
      exitCode = exit.code;
    }
    EXPECT_EQ(exitCode, 1) << size;
    ASSERT_TRUE(h.console.finished());
    const std::string sizeText = std::to_string(size);
    EXPECT_EQ(h.Row(1), "OPLISTE: ERROR" + std::string(66, ' '));
    EXPECT_EQ(h.Row(2), "         Die Größe ihres Records (" + sizeText + " Bytes) überschreitet" +
                            std::string(80 - 55 - sizeText.size(), ' '));
    EXPECT_EQ(h.Text(3, 1, 31), "         die 4096 Bytes-Grenze.");
    EXPECT_EQ(h.Text(4, 1, 59), "         Bitte die CONST VektorLength in OPLISTE vergrößern");
    EXPECT_EQ(h.Text(5, 1, 55), "         und Unit neu kompilieren oder Typ verkleinern.");
    EXPECT_EQ(h.Row(6), std::string(80, ' '));
    EXPECT_EQ(h.Attr(1, 1), 0x0F);
    EXPECT_EQ(h.Attr(20, 40), 0x0F);  // the whole screen was cleared
    EXPECT_EQ(h.pc.video().bells(), 1);
    EXPECT_GE(h.console.nowMs(), 1000u);
  }
}

}  // namespace
}  // namespace vk::util
