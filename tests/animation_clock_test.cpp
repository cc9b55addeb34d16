// The animation clock: the performance counter in 32-bit milliseconds.
#include "engine/animation_clock.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/fake_clock.h"

namespace zel {
namespace {

TEST(AnimationClock, ScalesTheCounterToWrappingMilliseconds) {
  FakeClock clock(GetModuleHandleW(nullptr));
  ASSERT_TRUE(clock.Installed());
  constexpr int64_t kAcpi = 3579545, kGigahertz = 3000000000;
  constexpr int64_t kHundredDays = 100LL * 86400;
  struct {
    int64_t Counter, Frequency;
    uint32_t Expected;
  } cases[] = {
      {0, 10000000, 0},
      {12345, 10000000, 1},                              // 1.2345 ms: parts of a millisecond are dropped
      {kAcpi * 1000 + (kAcpi + 1) / 2, kAcpi, 1000500},  // a frequency that is no multiple of 1000
      // 2^32 ms and 5 ms more: wraps around as a tick count does
      {(4294967296LL + 5) * 10000, 10000000, 5},
      // counter × 1000 would not fit in 64 bits: 8,640,000,500 ms less 2 × 2^32
      {kHundredDays * kGigahertz + kGigahertz / 2, kGigahertz, 50065908},
  };
  for (const auto& c : cases) {
    clock.SetCounter(c.Counter, c.Frequency);
    EXPECT_EQ(ReadAnimationClock(), c.Expected) << c.Counter << " at " << c.Frequency << " Hz";
  }
}

TEST(AnimationClock, ZeroFrequencyFallsBackToTheTickCount) {
  FakeClock clock(GetModuleHandleW(nullptr));
  ASSERT_TRUE(clock.Installed());
  clock.SetCounter(123456789, 0);
  const DWORD before = GetTickCount();
  const uint32_t now = ReadAnimationClock();
  EXPECT_LE(now - before, GetTickCount() - before);
}

}  // namespace
}  // namespace zel
