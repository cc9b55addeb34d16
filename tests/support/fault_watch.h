// Every test program watches for faults and fails on any: hardware faults
// (access violations, the illegal instructions that the undefined-behaviour
// traps raise, division by zero, ...), breakpoints, heap corruption and C++
// exceptions, none of which the plug-in or the tests raise on purpose. Each
// is counted as it is raised, before any handler can swallow it: the message
// dispatcher swallows what a timer callback raises.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/import_hook.h"

// Installs the watch for the whole process, once: the test main does so
// before any other static initialisation runs.
void WatchFaults();

// How many faults were raised since the program started.
long FaultsRaised();

// The faults raised since the last call, described and oldest first; each
// fault is handed out once.
std::vector<std::string> TakeNewFaults();

// The plug-in probes memory on purpose: IsBadReadPtr and IsBadWritePtr, and
// GlobalHandle on an answer that may be no global block, fault inside the
// call and report the memory as bad. While this scope lives, an access
// violation raised inside one of these calls made by the module `prober` is
// expected; every other fault still counts.
class ExpectedAccessViolations {
 public:
  explicit ExpectedAccessViolations(HMODULE prober = GetModuleHandleW(nullptr));
  ExpectedAccessViolations(const ExpectedAccessViolations&) = delete;
  ExpectedAccessViolations& operator=(const ExpectedAccessViolations&) = delete;
  // How many were raised in the scope so far.
  int Seen() const;

 private:
  long seenAtStart_;
  ImportHook readProbe_, writeProbe_, blockProbe_;
};
