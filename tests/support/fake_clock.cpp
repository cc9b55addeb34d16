/*
 * Replaces one module's imports of QueryPerformanceCounter and QueryPerformanceFrequency with
 * functions that serve values held in this file, and wraps its imports of GetTickCount,
 * GetTickCount64 and timeGetTime with functions that count each call and pass it on. The hook
 * targets are plain functions with no context, so all their state lives in file-scope variables
 * shared by every instance. That is why only one FakeClock and one OtherClockWatch can be live at
 * a time. Each constructor resets its read count.
 */
#include "tests/support/fake_clock.h"

#include <mmsystem.h>

namespace {

uint32_t FakeNow = 0;
int64_t FakeCounter = 0;
int64_t FakeFrequency = FakeClock::kFrequency;
// Counts counter queries only; frequency queries are not counted.
int FakeReads = 0;

BOOL WINAPI FakeQueryPerformanceCounter(LARGE_INTEGER* counter) {
  ++FakeReads;
  counter->QuadPart = FakeCounter;
  return TRUE;
}

BOOL WINAPI FakeQueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  frequency->QuadPart = FakeFrequency;
  return TRUE;
}

int OtherReads = 0;
decltype(&GetTickCount) RealGetTickCount = nullptr;
decltype(&GetTickCount64) RealGetTickCount64 = nullptr;
decltype(&timeGetTime) RealTimeGetTime = nullptr;

DWORD WINAPI CountedGetTickCount() {
  ++OtherReads;
  return RealGetTickCount();
}

ULONGLONG WINAPI CountedGetTickCount64() {
  ++OtherReads;
  return RealGetTickCount64();
}

DWORD WINAPI CountedTimeGetTime() {
  ++OtherReads;
  return RealTimeGetTime();
}

}  // namespace

FakeClock::FakeClock(HMODULE module, uint32_t start)
    : counter_(module, "kernel32.dll", "QueryPerformanceCounter",
               reinterpret_cast<const void*>(&FakeQueryPerformanceCounter)),
      frequency_(module, "kernel32.dll", "QueryPerformanceFrequency",
                 reinterpret_cast<const void*>(&FakeQueryPerformanceFrequency)) {
  Set(start);
  // Zeroed after Set so that reads left over from an earlier clock do not count.
  FakeReads = 0;
}

uint32_t FakeClock::Now() const { return FakeNow; }

void FakeClock::Set(uint32_t now) {
  FakeNow = now;
  // There are kFrequency / 1000 = 10000 ticks per millisecond, so the default start of 100000 ms
  // serves a counter of 1000000000. Set also puts back the 10 MHz frequency that SetCounter may
  // have changed.
  SetCounter(static_cast<int64_t>(now) * (kFrequency / 1000), kFrequency);
}

// The sum wraps in 32 bits: 4294967290 advanced by 10 becomes 4.
void FakeClock::Advance(uint32_t milliseconds) { Set(FakeNow + milliseconds); }

void FakeClock::SetCounter(int64_t counter, int64_t frequency) {
  FakeCounter = counter;
  FakeFrequency = frequency;
}

int FakeClock::Reads() const { return FakeReads; }

OtherClockWatch::OtherClockWatch(HMODULE module)
    : tickCount_(module, "kernel32.dll", "GetTickCount", reinterpret_cast<const void*>(&CountedGetTickCount)),
      tickCount64_(module, "kernel32.dll", "GetTickCount64", reinterpret_cast<const void*>(&CountedGetTickCount64)),
      time_(module, "winmm.dll", "timeGetTime", reinterpret_cast<const void*>(&CountedTimeGetTime)) {
  // The original entry points are read after the hooks are in place, so the counting functions
  // reach the real clocks and not themselves.
  RealGetTickCount = tickCount_.Original<decltype(&GetTickCount)>();
  RealGetTickCount64 = tickCount64_.Original<decltype(&GetTickCount64)>();
  RealTimeGetTime = time_.Original<decltype(&timeGetTime)>();
  OtherReads = 0;
}

int OtherClockWatch::Reads() const { return OtherReads; }
