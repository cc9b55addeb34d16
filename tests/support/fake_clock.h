// Steers the performance counter as one module sees it, so a test can run the
// frame tick at exact times; and counts the module's reads of the other
// clocks, which the animations must never use. One of each at a time.
#pragma once

#include <windows.h>

#include <cstdint>

#include "tests/support/import_hook.h"

class FakeClock {
 public:
  // The counter runs at 10 MHz, as on Windows 10 and later.
  static constexpr int64_t kFrequency = 10000000;

  explicit FakeClock(HMODULE module, uint32_t start = 100000);
  bool Installed() const { return counter_.Installed() && frequency_.Installed(); }
  // The milliseconds last set.
  uint32_t Now() const;
  void Set(uint32_t now);
  void Advance(uint32_t milliseconds);
  // Serves a raw counter and frequency, for the scaling to milliseconds.
  void SetCounter(int64_t counter, int64_t frequency);
  // How often the module has read the counter.
  int Reads() const;

 private:
  ImportHook counter_;
  ImportHook frequency_;
};

// Counts the module's calls of GetTickCount, GetTickCount64 and timeGetTime
// (those it imports) and passes them on.
class OtherClockWatch {
 public:
  explicit OtherClockWatch(HMODULE module);
  int Reads() const;

 private:
  ImportHook tickCount_;
  ImportHook tickCount64_;
  ImportHook time_;
};
