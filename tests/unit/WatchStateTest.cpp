#include "capture/WatchState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

constexpr std::uint64_t kRecorded = 0x01C3F473A39E9000ull;

struct Case {
  const char* what;
  bool existsBefore;
  std::uint64_t ageBefore;
  std::optional<std::uint64_t> fileTime;
  bool changed;
  std::uint64_t ageAfter;
};

const Case kCases[] = {
    {"first sighting, later time", false, kRecorded, kRecorded + 1, true, kRecorded + 1},
    {"first sighting, equal time", false, kRecorded, kRecorded, true, kRecorded},
    {"first sighting, earlier time", false, kRecorded, kRecorded - 1, true, kRecorded},
    {"first run, nothing stored", false, 0, kRecorded, true, kRecorded},
    {"seen, later time", true, kRecorded, kRecorded + 1, true, kRecorded + 1},
    {"seen, equal time", true, kRecorded, kRecorded, false, kRecorded},
    {"seen, earlier time", true, kRecorded, kRecorded - 1, false, kRecorded},
    {"seen, time 0", true, kRecorded, 0, false, kRecorded},
    // The comparison is unsigned: a time with the top bit set is later, not negative.
    {"seen, top bit set", true, kRecorded, 0x8000000000000000ull, true, 0x8000000000000000ull},
    {"seen, top bit set and stored", true, 0x8000000000000000ull, kRecorded, false,
     0x8000000000000000ull},
    {"seen, largest time", true, 0xFFFFFFFFFFFFFFFEull, 0xFFFFFFFFFFFFFFFFull, true,
     0xFFFFFFFFFFFFFFFFull},
    // Only the high half differs: the halves are compared as one number.
    {"seen, later high half", true, 0x00000001FFFFFFFFull, 0x0000000200000000ull, true,
     0x0000000200000000ull},
    // The time could not be read: only the first sighting counts.
    {"first sighting, time unread", false, kRecorded, std::nullopt, true, kRecorded},
    {"seen, time unread", true, kRecorded, std::nullopt, false, kRecorded},
};

TEST(WatchState_RecordWallSighting, FollowsTheOutcomeTable) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    bool exists = c.existsBefore;
    std::uint64_t age = c.ageBefore;
    EXPECT_EQ(RecordWallSighting(exists, age, c.fileTime), c.changed);
    EXPECT_TRUE(exists);
    EXPECT_EQ(age, c.ageAfter);
  }
}

TEST(WatchState_RecordWallSighting, ReportsAChangeOnce) {
  bool exists = false;
  std::uint64_t age = 0;
  EXPECT_TRUE(RecordWallSighting(exists, age, kRecorded));
  EXPECT_FALSE(RecordWallSighting(exists, age, kRecorded));
  // An older copy put in the file's place is no change, and the later time stays.
  EXPECT_FALSE(RecordWallSighting(exists, age, kRecorded - 100));
  EXPECT_EQ(age, kRecorded);
  EXPECT_TRUE(RecordWallSighting(exists, age, kRecorded + 100));
  EXPECT_FALSE(RecordWallSighting(exists, age, kRecorded + 100));
  EXPECT_EQ(age, kRecorded + 100);
}

}  // namespace
