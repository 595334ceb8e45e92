#include "app/AutoHide.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(AutoHide_AdvanceAutoHide, CountsUpAndHidesOnReachingFour) {
  struct Case {
    std::int32_t before;
    std::int32_t after;
    bool hide;
  };
  const Case cases[] = {
      {0, 1, false}, {1, 2, false}, {2, 3, false}, {3, 4, true}, {4, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    std::int32_t count = c.before;
    EXPECT_EQ(AdvanceAutoHide(count), c.hide);
    EXPECT_EQ(count, c.after);
  }
}

TEST(AutoHide_AdvanceAutoHide, HidesOnTheThirdTickAfterACapture) {
  std::int32_t count = 0;  // the capture's own tick sets 0, then advances
  int hides = 0;
  int hiddenAtTick = -1;
  for (int tick = 0; tick < 10; ++tick) {
    if (AdvanceAutoHide(count)) {
      ++hides;
      hiddenAtTick = tick;
    }
  }
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(hiddenAtTick, 3);  // ticks after the capture tick (tick 0)
  EXPECT_EQ(count, kAutoHideTicks);
}

}  // namespace
