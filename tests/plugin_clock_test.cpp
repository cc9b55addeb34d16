// The DLL's clock and timer resolution as Windows sees them: it reads the
// performance counter and no other clock, and holds 1 ms timer resolution
// exactly while its timer runs, however the timer comes to stop.
#include <memory>
#include <string>
#include <vector>

#include "tests/plugin_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/resolution_watch.h"

namespace {

// The two calls the resolution watch is expected to record: a request for a 1 ms period and the
// release of that same 1 ms period.
constexpr ResolutionCall kRequest{true, 1}, kRelease{false, 1};
using Calls = std::vector<ResolutionCall>;

class PluginClockTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    // The watch needs the module handle, so it is made only after PluginTest::SetUp has loaded the
    // plug-in; the test stops here if it could not be installed.
    resolution_ = std::make_unique<ResolutionWatch>(plugin_->Handle());
    ASSERT_TRUE(resolution_->Installed());
  }
  // A test may have unloaded the plug-in.
  void TearDown() override {
    // After UnloadWhileRunning the handle is null, and the base teardown, which sends the shutdown
    // message through the exports, is skipped.
    if (plugin_->Handle() != nullptr) PluginTest::TearDown();
  }

  std::unique_ptr<ResolutionWatch> resolution_;
};

TEST_F(PluginClockTest, StartsAndTicksReadTheCounterAndNoOtherClock) {
  // Made before any action, so every read of another clock from the first start on is counted.
  const OtherClockWatch otherClocks(plugin_->Handle());
  Object("Box");
  Animate({"Box", "0,0", "100,0", "1000", "EaseIn", "Line", "", "60", ""});
  Effects({"Box", "100", "2", "1", "Done", "0,255", "1,2", "0,90"});
  // The seven counter reads expected below are the two Animate starts and these five ticks;
  // Effects and Stop add none.
  for (uint32_t at : {50u, 600u, 1100u, 1600u, 2100u}) TickAt(at);
  Animate({"Box", "", "50,50", "1000"});
  Stop({"Box", "1"});
  EXPECT_EQ(host::Host().ScriptLines, std::vector<std::string>{"GoSub \"Done\""});
  EXPECT_EQ(clock_->Reads(), 7) << "each start and each tick";
  EXPECT_EQ(otherClocks.Reads(), 0);
}

TEST_F(PluginClockTest, RefusedResolutionIsNotReleased) {
  // The watch refuses the request, so the tick that ends the only animation and the shutdown
  // message must not release a period the plug-in never got.
  resolution_->Refuse(true);
  Object("Box");
  Animate({"Box", "0,0", "100,0", "1000"});
  TickAt(1000);
  Plugin().Message(2, 0);
  EXPECT_EQ(resolution_->Calls(), Calls{kRequest});
}

// Each instance of the parameterized test stops the running timer in one of these four ways.
enum class Ending { LastAnimationFinishes, StoppedByAction, ShutdownMessage, UnloadWhileRunning };

class ResolutionEndingTest : public PluginClockTest, public testing::WithParamInterface<Ending> {
 protected:
  void End() {
    switch (GetParam()) {
      case Ending::LastAnimationFinishes:
        // The second start also lasts 1000 ms, so a tick at 1000 finishes the last animation.
        TickAt(1000);
        break;
      case Ending::StoppedByAction:
        // JumpToEnd "0": the animation is stopped where it is.
        Stop({"Box", "0"});
        break;
      case Ending::ShutdownMessage:
        Plugin().Message(2, 0);
        break;
      case Ending::UnloadWhileRunning:
        plugin_->Unload();
        break;
    }
  }
};

TEST_P(ResolutionEndingTest, HeldWhileTheTimerRunsAndGivenBackWhenItStops) {
  Object("Box");
  Animate({"Box", "0,0", "100,0", "1000", "", "", "", "60", ""});
  // A second start on the same object while the timer runs, at another FPS.
  Animate({"Box", "0,0", "100,0", "1000", "", "", "", "30", ""});
  EXPECT_EQ(resolution_->Calls(), Calls{kRequest}) << "a restart of the running timer asks nothing more";
  TickAt(500);
  End();
  EXPECT_EQ(resolution_->Calls(), (Calls{kRequest, kRelease}));
  EXPECT_FALSE(TimerRunning());
}

INSTANTIATE_TEST_SUITE_P(Endings, ResolutionEndingTest,
                         testing::Values(Ending::LastAnimationFinishes, Ending::StoppedByAction,
                                         Ending::ShutdownMessage, Ending::UnloadWhileRunning));

}  // namespace
