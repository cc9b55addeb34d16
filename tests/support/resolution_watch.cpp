/*
 * Replaces one module's timeBeginPeriod and timeEndPeriod imports with recorders that share
 * file-scope state. The constructor clears that state, so each watch starts empty.
 */
#include "tests/support/resolution_watch.h"

#include <mmsystem.h>

namespace {

std::vector<ResolutionCall> RecordedCalls;
int Granted = 0;
bool Refusing = false;

MMRESULT WINAPI RecordBegin(UINT period) {
  RecordedCalls.push_back({true, period});
  // A refused request is recorded but not added to Granted.
  if (Refusing) return TIMERR_NOCANDO;
  ++Granted;
  return TIMERR_NOERROR;
}

MMRESULT WINAPI RecordEnd(UINT period) {
  RecordedCalls.push_back({false, period});
  // Each release lowers the count, even one with no grant before it, so Outstanding can go below
  // zero.
  --Granted;
  return TIMERR_NOERROR;
}

}  // namespace

ResolutionWatch::ResolutionWatch(HMODULE module)
    : begin_(module, "winmm.dll", "timeBeginPeriod", reinterpret_cast<const void*>(&RecordBegin)),
      end_(module, "winmm.dll", "timeEndPeriod", reinterpret_cast<const void*>(&RecordEnd)) {
  RecordedCalls.clear();
  Granted = 0;
  Refusing = false;
}

std::vector<ResolutionCall>& ResolutionWatch::Calls() const { return RecordedCalls; }

int ResolutionWatch::Outstanding() const { return Granted; }

void ResolutionWatch::Refuse(bool refuse) { Refusing = refuse; }
