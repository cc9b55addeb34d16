// The main of every test program. A fault must never pass unnoticed: every
// fault is counted as it is raised (tests/support/fault_watch.h), fails the
// test that was running, and fails the run. So must a run that tests nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/fault_watch.h"

namespace {

// The watch is installed before the program's other static initialisation
// (test registration, reading the guide's examples) can fault.
struct EarlyFaultWatch {
  EarlyFaultWatch() { WatchFaults(); }
};
#ifdef _MSC_VER
#pragma init_seg(lib)
const EarlyFaultWatch Installed;
#else
const EarlyFaultWatch Installed __attribute__((init_priority(101)));
#endif

// A fault raised while a test ran fails that test, so that the summary and
// every report built from it tell the truth.
class FaultReporter : public testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const testing::TestInfo&) override {
    for (const std::string& fault : TakeNewFaults()) ADD_FAILURE() << "raised during the test: " << fault;
  }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest& tests = *testing::UnitTest::GetInstance();
  tests.listeners().Append(new FaultReporter);
  const int result = RUN_ALL_TESTS();
  // Also when only listing: a filter that matches nothing, or a program
  // whose tests were never registered, must not pass as a run of no tests.
  if (tests.test_to_run_count() == 0) {
    std::fprintf(stderr, "no test to run: failing the run\n");
    return 1;
  }
  if (FaultsRaised() != 0) {
    std::fprintf(stderr, "%ld fault(s) were raised: failing the run\n", FaultsRaised());
    return 1;
  }
  return result;
}
