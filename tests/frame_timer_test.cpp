// The hidden timer window and its one timer.
#include <vector>

#include "tests/engine_fixture.h"
#include "tests/support/import_hook.h"
#include "tests/support/resolution_watch.h"
#include "tests/support/timer_watch.h"

namespace zel {
namespace {

class FrameTimerTest : public SteeredEngineTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(timers_.Installed() && resolution_.Installed());
    SteeredEngineTest::SetUp();
    timers_.Calls().clear();
  }

  TimerWatch timers_{GetModuleHandleW(nullptr)};
  // Each reference is declared after its watch, and members initialize in declaration order, so
  // the watch exists when `Calls()` is bound.
  std::vector<TimerCall>& TimerCalls = timers_.Calls();
  ResolutionWatch resolution_{GetModuleHandleW(nullptr)};
  std::vector<ResolutionCall>& ResolutionCalls = resolution_.Calls();
};

// The one-millisecond request and its matching release, as the resolution watch records them.
constexpr ResolutionCall kRequest{true, 1}, kRelease{false, 1};

TEST(ClampFps, LimitsToFifteenToHundredTwenty) {
  struct {
    int Fps, Expected;
  } cases[] = {{0, 60}, {14, 60}, {-5, 60}, {15, 15}, {60, 60}, {120, 120}, {121, 120}, {500, 120}};
  for (const auto& c : cases) EXPECT_EQ(ClampFps(c.Fps), c.Expected) << c.Fps;
}

TEST_F(FrameTimerTest, PeriodIsTheRoundedFrameTime) {
  struct {
    int Fps;
    UINT Period;
  } cases[] = {{15, 67}, {16, 63},  {24, 42}, {25, 40}, {30, 33}, {50, 20}, {60, 17},
               {80, 13}, {100, 10}, {120, 8}, {0, 17},  {14, 17}, {500, 8}};
  for (const auto& c : cases) {
    TimerCalls.clear();
    HWND window = StartFrameTimer(c.Fps);
    EXPECT_EQ(FrameTimer.TimerInterval, static_cast<int>(c.Period)) << c.Fps << " fps";
    ASSERT_FALSE(TimerCalls.empty());
    // Timer id 1 is set on the window that the start returned.
    EXPECT_EQ(TimerCalls.back(), (TimerCall{true, window, 1, c.Period})) << c.Fps << " fps";
  }
}

TEST_F(FrameTimerTest, CreatesOneHiddenTopLevelWindowOfItsClass) {
  HWND window = StartFrameTimer(60);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window, FrameTimer.TimerWindow);
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  EXPECT_STREQ(className, L"ZelmoraZozarevoHostClass");
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(GetParent(window), nullptr);
  // A second start with a different rate creates no new window.
  EXPECT_EQ(StartFrameTimer(30), window) << "the window is reused";
}

TEST_F(FrameTimerTest, SecondStartRestartsTheTimerWithTheNewPeriod) {
  HWND window = StartFrameTimer(60);
  StartFrameTimer(30);
  // A restart kills timer 1 before setting it with the new period; a kill is recorded with period
  // 0.
  EXPECT_EQ(TimerCalls, (std::vector<TimerCall>{{true, window, 1, 17}, {false, window, 1, 0}, {true, window, 1, 33}}));
  EXPECT_EQ(FrameTimer.TimerRunning, 1);
}

TEST_F(FrameTimerTest, StopWhenIdleKeepsTheWindowAndIgnoresABusyRegistry) {
  HWND window = StartFrameTimer(60);
  Animate(Child(), {0, 0}, {1, 1}, 100);
  TimerCalls.clear();
  // The timer is only stopped when the registry is empty; here the registry is cleared directly
  // instead of ticking the motion to its end.
  StopFrameTimerIfIdle();
  EXPECT_TRUE(TimerCalls.empty()) << "an animation is still registered";
  AnimationRegistry.Clear();
  StopFrameTimerIfIdle();
  EXPECT_EQ(TimerCalls, (std::vector<TimerCall>{{false, window, 1, 0}}));
  EXPECT_EQ(FrameTimer.TimerRunning, 0);
  // Stopping keeps the window alive, so the next start only sets the timer.
  EXPECT_TRUE(IsWindow(window));
  TimerCalls.clear();
  EXPECT_EQ(StartFrameTimer(60), window);
  EXPECT_EQ(TimerCalls, (std::vector<TimerCall>{{true, window, 1, 17}})) << "an idle timer is only set again";
}

TEST_F(FrameTimerTest, DestroyKillsTheTimerAndTheWindowButKeepsTheClass) {
  // With no window yet, destroying records no timer call.
  DestroyFrameTimer();  // no window yet: nothing happens
  EXPECT_TRUE(TimerCalls.empty());
  HWND window = StartFrameTimer(60);
  TimerCalls.clear();
  DestroyFrameTimer();
  EXPECT_EQ(TimerCalls, (std::vector<TimerCall>{{false, window, 1, 0}}));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(FrameTimer.TimerWindow, nullptr);
  EXPECT_EQ(FrameTimer.TimerRunning, 0);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  // The window class stays registered under the module instance after the window is gone.
  EXPECT_TRUE(GetClassInfoExW(FrameTimer.ModuleInstance, L"ZelmoraZozarevoHostClass", &windowClass));
  EXPECT_NE(StartFrameTimer(60), nullptr) << "a later start creates a new window";
}

TEST_F(FrameTimerTest, HoldsOneMillisecondResolutionExactlyWhileTheTimerRuns) {
  StartFrameTimer(60);
  StartFrameTimer(30);
  // A restart while the timer runs asks for no further resolution. The second stop and the second
  // destroy release nothing, so requests and releases stay paired and none is left outstanding.
  EXPECT_EQ(ResolutionCalls, std::vector<ResolutionCall>{kRequest}) << "a restart asks nothing more";
  StopFrameTimerIfIdle();
  StopFrameTimerIfIdle();
  EXPECT_EQ(ResolutionCalls, (std::vector<ResolutionCall>{kRequest, kRelease}));
  StartFrameTimer(60);
  DestroyFrameTimer();
  DestroyFrameTimer();
  EXPECT_EQ(ResolutionCalls, (std::vector<ResolutionCall>{kRequest, kRelease, kRequest, kRelease}));
  EXPECT_EQ(resolution_.Outstanding(), 0);
}

TEST_F(FrameTimerTest, RefusedResolutionIsNeverReleasedAndAskedForAgainAtTheNextStart) {
  resolution_.Refuse(true);
  StartFrameTimer(60);
  StartFrameTimer(60);
  StopFrameTimerIfIdle();
  // Two starts and a stop give one request and no release: a refused request is never counted as
  // held, and the restart while running does not ask again.
  EXPECT_EQ(ResolutionCalls, std::vector<ResolutionCall>{kRequest});
  resolution_.Refuse(false);
  StartFrameTimer(60);
  DestroyFrameTimer();
  EXPECT_EQ(ResolutionCalls, (std::vector<ResolutionCall>{kRequest, kRequest, kRelease}));
  EXPECT_EQ(resolution_.Outstanding(), 0);
}

TEST_F(FrameTimerTest, OnlyTimerOneTicks) {
  HWND window = Child();
  Animate(window, {0, 0}, {100, 0}, 1000);
  clock_.Set(kStart + 500);
  // A timer id other than 1 moves nothing. Id 1 runs a frame tick at the steered clock: at 500 of
  // 1000 ms, linear from x = 0 to 100, the window lands at 50.
  SendMessageW(FrameTimer.TimerWindow, WM_TIMER, 2, 0);
  EXPECT_TRUE(EventsOf(window).empty());
  EXPECT_EQ(SendMessageW(FrameTimer.TimerWindow, WM_TIMER, 1, 0), 0);
  EXPECT_EQ(EventsOf(window), std::vector<WindowEvent>{MovedTo(50, 0)});
}

// Has the signature of `CreateWindowExW` and always fails.
HWND WINAPI FailCreateWindow(DWORD, LPCWSTR, LPCWSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID) {
  return nullptr;
}

TEST_F(FrameTimerTest, FailedWindowCreationIsRetriedAtTheNextStart) {
  {
    // The hook lives only inside this block; once it ends, the next start creates its window
    // normally.
    ImportHook failCreation(GetModuleHandleW(nullptr), "user32.dll", "CreateWindowExW",
                            reinterpret_cast<const void*>(&FailCreateWindow));
    ASSERT_TRUE(failCreation.Installed());
    EXPECT_EQ(StartFrameTimer(60), nullptr);
    EXPECT_EQ(FrameTimer.TimerRunning, 0);
    EXPECT_TRUE(TimerCalls.empty());
    // A failed creation leaves no timer set and no resolution held.
    EXPECT_TRUE(ResolutionCalls.empty()) << "nothing runs, nothing is held";
  }
  EXPECT_NE(StartFrameTimer(60), nullptr);
  EXPECT_EQ(FrameTimer.TimerRunning, 1);
}

}  // namespace
}  // namespace zel
