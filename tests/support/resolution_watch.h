// Stands in for Windows at one module's timeBeginPeriod and timeEndPeriod:
// records the calls, grants requests or refuses them as Windows may. One
// watch at a time.
#pragma once

#include <windows.h>

#include <vector>

#include "tests/support/import_hook.h"

struct ResolutionCall {
  bool Begin;  // timeBeginPeriod, else timeEndPeriod
  UINT Period;
  bool operator==(const ResolutionCall& o) const { return Begin == o.Begin && Period == o.Period; }
};

class ResolutionWatch {
 public:
  explicit ResolutionWatch(HMODULE module);
  bool Installed() const { return begin_.Installed() && end_.Installed(); }
  std::vector<ResolutionCall>& Calls() const;
  // Granted requests less releases: what the module still holds.
  int Outstanding() const;
  // Answers the next requests with TIMERR_NOCANDO.
  void Refuse(bool refuse);

 private:
  ImportHook begin_;
  ImportHook end_;
};
