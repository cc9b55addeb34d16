// zelAnimate through the plug-in's exports: targets, start and end points,
// control points, coordinate modes, the frame rate, restarts, and the reset
// of a window animated before.
#include <string>
#include <vector>

#include "tests/plugin_fixture.h"

namespace {

// What the window had received when the plug-in reported an error.
HWND Reported = nullptr;
// This is a copy taken inside the error callback, so it shows only what the window had received
// before the error text was written.
std::vector<WindowEvent> EventsAtReport;

// Installed as the host's set-variable callback. It records the events first, then forwards to
// host::SetVariable so that LastError() still sees the text.
int WINAPI NoteEventsThenSetVariable(char* name, char* value) {
  EventsAtReport = EventsOf(Reported);
  return host::SetVariable(name, value);
}

class MotionStartTest : public PluginTest {
 protected:
  // The window's positions at the given times after the start.
  std::vector<POINT> PositionsAt(HWND window, std::initializer_list<uint32_t> times) {
    // Clearing first means only positions from these ticks come back. A tick that finishes the
    // motion records its end point twice.
    EventsOf(window).clear();
    for (uint32_t at : times) TickAt(at);
    return PositionsOf(window);
  }
};

// The message repeats the target text exactly as given, with spaces, empty or numeric. Lookup
// itself does accept " Button1 " with spaces further below.
TEST_F(MotionStartTest, UnknownTargetsAreReportedWithTheTextAsGiven) {
  Object("Button1");
  const struct {
    const char* Target;
    const char* Error;
  } cases[] = {
      {" Nowhere ", "Target object not found or invalid:  Nowhere "},
      {"", "Target object not found or invalid: "},
      {"   ", "Target object not found or invalid:    "},
      {"12345", "Target object not found or invalid: 12345"},
  };
  for (const auto& c : cases) {
    // The return value is 1 even when the target is unknown, so errors reach the host only through
    // the variable.
    EXPECT_EQ(Animate({c.Target, "", "10,10", "100"}), 1) << "a known action reports success";
    EXPECT_EQ(LastError(), c.Error);
  }
  EXPECT_EQ(TimerWindow(), nullptr) << "nothing started";
}

TEST_F(MotionStartTest, BadEndPointIsReportedAndLeavesARunningMotionAlone) {
  HWND window = Object("Button1", 30, 40);
  // The failing forms are empty, a single number, letters, three numbers, and a semicolon
  // separator.
  for (const char* toXY : {"", "300", "a,b", "1,2,3", "10;20"}) {
    Animate({"Button1", "", toXY, "100"});
    EXPECT_EQ(LastError(), std::string("Invalid ToXY coordinate: ") + toXY);
  }
  EXPECT_EQ(TimerWindow(), nullptr) << "no motion was started";
  // 30,40 to 130,140 over 1000 ms is (80, 90) at 500 ms. The second call, with an empty ToXY,
  // fails and must not disturb it.
  Animate({"Button1", "", "130,140", "1000"});
  Animate({"Button1", "0,0", "", "1000"});
  EXPECT_EQ(PositionsAt(window, {500}), (std::vector<POINT>{{80, 90}})) << "the first motion runs on unchanged";
}

TEST_F(MotionStartTest, SuccessDoesNotClearTheErrorVariable) {
  Object("Button1");
  Animate({"Nowhere", "", "10,10", "100"});
  Animate({"Button1", "", "10,10", "100"});
  EXPECT_EQ(LastError(), "Target object not found or invalid: Nowhere");
}

TEST_F(MotionStartTest, StartsFromTheCurrentPlacementOrFromAValidFromXY) {
  HWND window = Object("Button1", 30, 40);
  Animate({"Button1", "", "130,140", "1000"});
  EXPECT_EQ(PositionsAt(window, {0, 500}), (std::vector<POINT>{{30, 40}, {80, 90}}));
  SetClock(0);
  // Spaces around the target and inside " 0 , 0 " are accepted.
  Animate({" Button1 ", " 0 , 0 ", "100,100", "1000"});
  EXPECT_EQ(PositionsAt(window, {500}), (std::vector<POINT>{{50, 50}}));
  MoveWindow(window, 20, 20, 100, 50, FALSE);
  SetClock(0);
  // "ab" falls back to the current placement (20, 20), so at 500 ms of the path to (120, 120) the
  // window is at (70, 70). "(never set)" is what LastError() reads when the variable was never
  // written.
  Animate({"Button1", "ab", "120,120", "1000"});
  EXPECT_EQ(LastError(), "(never set)") << "a FromXY that is not a pair is no error";
  EXPECT_EQ(PositionsAt(window, {500}), (std::vector<POINT>{{70, 70}}));
}

TEST_F(MotionStartTest, InvalidEndPointForAScaledWindowResetsItBeforeTheErrorAndLeavesItsMotionRunning) {
  HWND window = Object("Button1", 0, 0, 100, 50);
  Animate({"Button1", "0,0", "10,10", "1000"});
  Effects({"Button1", "", "-1", "", "", "", "1,2"});
  // The scaled size is centred on the unscaled box: the left is 5 − (150−100)/2 = −20 and the top
  // is 5 − 12.5, giving −7.
  TickAt(500);  // 150 by 75 about the path point (5, 5)
  ASSERT_EQ(EventsOf(window).back(), PlacedAt(-20, -7, 150, 75));
  Reported = window;
  // Only the set-variable callback is supplied, so each error text goes through
  // NoteEventsThenSetVariable.
  Plugin().RegisterPlugIn(nullptr, 0, 0, NoteEventsThenSetVariable);
  EventsOf(window).clear();
  Animate({"Button1", "20,20", "20;20", "1000"});
  EXPECT_EQ(LastError(), "Invalid ToXY coordinate: 20;20");
  const Events reset{PlacedAt(-20, -7, 100, 50), RotationSent(0), OpacitySent(255)};
  EXPECT_EQ(EventsAtReport, reset) << "the first size, rotation 0 and opacity 255 came before the report";
  EXPECT_EQ(EventsOf(window), reset) << "and nothing after it";
  EventsOf(window).clear();
  TickAt(750);
  // At 750 ms the point is (7, 7) and the scale is 1.75, giving 175 by 87 placed at 7 − 37.5 and 7
  // − 18.75, that is (−30, −11).
  EXPECT_EQ(EventsOf(window), (Events{PlacedAt(-30, -11, 175, 87)})) << "the running motion goes on unchanged";
}

TEST_F(MotionStartTest, NumericTargetIsTheWindowHandle) {
  HWND window = Object("Button1", 30, 40);
  // The handle is written as a signed decimal number, the form the target lookup accepts as a
  // window handle.
  Animate({std::to_string(HandleToLong(window)), "", "130,140", "1000"});
  EXPECT_EQ(PositionsAt(window, {500}), (std::vector<POINT>{{80, 90}}));
}

// The defaults for ToXY (101, 51) are its truncated midpoint (50, 25), and for (−10, 100) the
// truncated thirds (−3, 33) and (−6, 66). The same positions at every 125 ms tick prove the
// defaults equal these points.
TEST_F(MotionStartTest, DefaultControlPointsAreTheMidpointAndTheThirds) {
  HWND defaulted = Object("Defaulted"), given = Object("Given");
  const struct {
    const char* PathType;
    const char* ToXY;
    const char* Default;  // the control points written out
  } cases[] = {{"QuadBezier", "101,51", "50,25"}, {"CubicBezier", "-10,100", "-3,33,-6,66"}};
  for (const auto& c : cases) {
    SetClock(0);
    Animate({"Defaulted", "0,0", c.ToXY, "10000", "EaseInOut", c.PathType, ""});
    Animate({"Given", "0,0", c.ToXY, "10000", "EaseInOut", c.PathType, c.Default});
    for (uint32_t at = 0; at <= 10000; at += 125) TickAt(at);
    EXPECT_EQ(PositionsOf(defaulted), PositionsOf(given)) << c.PathType;
    EventsOf(defaulted).clear(), EventsOf(given).clear();
  }
  // The quadratic path bends through (50, 25), not through the exact
  // midpoint (50.5, 25.5): at 995 ms of 10 s the line would be at (10, 5).
  SetClock(0);
  Animate({"Defaulted", "0,0", "101,51", "10000", "", "QuadBezier"});
  EXPECT_EQ(PositionsAt(defaulted, {995}), (std::vector<POINT>{{9, 4}}));
}

TEST_F(MotionStartTest, CubicPathDataGivesBothControlPointsInTheirOrder) {
  HWND window = Object("Button1", 0, 0);
  // With linear easing at t = 0.25, x = 3·0.5625·0.25·10 + 3·0.75·0.0625·60 + 0.015625·100 ≈ 14.2
  // and y ≈ 37.97 − 4.22 + 0.31 ≈ 34.06, giving (14, 34).
  Animate({"Button1", "0,0", "100,20", "1000", "", "CubicBezier", "10,90,60,-30"});
  EXPECT_EQ(PositionsAt(window, {250, 500, 750}), (std::vector<POINT>{{14, 34}, {38, 25}, {68, 8}}))
      << "with the control points the other way round the path would pass (28, 0) and (54, 42)";
}

TEST_F(MotionStartTest, PathDataThatIsNotThePathsShapeGivesTheDefault) {
  HWND window = Object("Button1", 0, 0);
  // The result matches the default quadratic case at 995 ms, so the rejected data fell back to the
  // midpoint.
  Animate({"Button1", "0,0", "101,51", "10000", "", "QuadBezier", "10,20,30,40"});
  EXPECT_EQ(PositionsAt(window, {995}), (std::vector<POINT>{{9, 4}})) << "four numbers are no pair";
}

TEST_F(MotionStartTest, ScreenModeConvertsGivenPointsToTheParentsClientArea) {
  // The stage's client area starts at (40, 30) on the screen.
  HWND window = Object("Button1", 5, 5);
  // With the stage's client area at (40, 30), the points become (100, 100), (200, 200) and the
  // control point (150, 50). At 0.5 the curve gives 25 + 75 + 50 = 150 and 25 + 25 + 50 = 100. "
  // screen " is matched despite spaces and case.
  Animate({"Button1", "140,130", "240,230", "1000", "", "QuadBezier", "190,80", "", " screen "});
  EXPECT_EQ(PositionsAt(window, {0, 500, 1000}), (std::vector<POINT>{{100, 100}, {150, 100}, {200, 200}, {200, 200}}));
}

TEST_F(MotionStartTest, ScreenModeFromTheCurrentPlacementConvertsOnlyTheGivenPoints) {
  HWND window = Object("Button1", 100, 100);
  Animate({"Button1", "", "240,230", "1000", "", "QuadBezier", "", "", "Screen"});
  // Start (100, 100) is already a client point; the end becomes (200, 200)
  // and the default control point their midpoint (150, 150): a straight line.
  EXPECT_EQ(PositionsAt(window, {0, 500}), (std::vector<POINT>{{100, 100}, {150, 150}}));
  SetClock(0);
  // At 500 ms, x = 0.25·150 + 0.5·200 + 0.25·200 = 187.5 and y = 37.5 + 0 + 50 = 87.5, truncated
  // to (187, 87).
  Animate({"Button1", "", "240,230", "1000", "", "QuadBezier", "240,30", "", "Screen"});
  // From where the first motion left it, (150, 150), to (200, 200); the given
  // control point (240, 30) on the screen is (200, 0) in the client area.
  EXPECT_EQ(PositionsAt(window, {500}), (std::vector<POINT>{{187, 87}}));
}

TEST_F(MotionStartTest, TopLevelTargetMovesInScreenCoordinatesInEitherMode) {
  HWND top = TopLevelObject("Top", 200, 150, 80, 40);
  Animate({"Top", "", "300,250", "1000"});
  EXPECT_EQ(PositionsAt(top, {0, 500}), (std::vector<POINT>{{200, 150}, {250, 200}}))
      << "from where it stands on the screen";
  SetClock(0);
  // At 0.5, x = 25 + 150 + 75 = 250 and y = 25 + 50 + 75 = 150, using the points unconverted.
  Animate({"Top", "100,100", "300,300", "1000", "", "QuadBezier", "300,100", "", "Screen"});
  EXPECT_EQ(PositionsAt(top, {500, 1000}), (std::vector<POINT>{{250, 150}, {300, 300}, {300, 300}}))
      << "Screen mode has nothing to convert for a window without a parent";
  EXPECT_EQ((POINT{PlacementOf(top).left, PlacementOf(top).top}), (POINT{300, 300}));
}

TEST_F(MotionStartTest, ParentClientModeTakesPointsAsTheyAre) {
  HWND window = Object("Button1", 5, 5);
  Animate({"Button1", "140,130", "240,230", "1000", "", "", "", "", "ParentClient"});
  EXPECT_EQ(PositionsAt(window, {0}), (std::vector<POINT>{{140, 130}}));
}

// The second start at 300 ms runs 1000 ms from there: half way at 800 ms and finished at 1300 ms.
// The "First" completion script never runs and, with nothing left, the timer stops.
TEST_F(MotionStartTest, SecondStartReplacesTheRunningMotionWithoutItsCompletion) {
  HWND window = Object("Button1", 0, 0);
  Animate({"Button1", "0,0", "100,0", "1000"});
  Effects({"Button1", "", "3", "1", "First", "0,255"});
  SetClock(300);
  Animate({"Button1", "0,0", "0,100", "1000"});
  EventsOf(window).clear();
  for (uint32_t at : {800u, 1300u}) TickAt(at);
  EXPECT_EQ(EventsOf(window), (Events{MovedTo(0, 50), MovedTo(0, 100), MovedTo(0, 100)}))
      << "the new motion, without the old one's loops and effects";
  EXPECT_TRUE(host::Host().ScriptLines.empty());
  EXPECT_FALSE(TimerRunning());
}

TEST_F(MotionStartTest, WindowAnimatedBeforeGetsItsFirstSizeBackOnANewMotionWithFromXY) {
  HWND window = Object("Button1", 0, 0, 100, 50);
  Animate({"Button1", "0,0", "10,10", "1000"});
  Effects({"Button1", "", "", "", "", "", "1,2"});
  TickAt(1000);  // ends at twice the size: 200 x 100 at (10 - 50, 10 - 25)
  ASSERT_EQ(PlacementOf(window).right - PlacementOf(window).left, 200);
  EventsOf(window).clear();
  SetClock(0);
  Animate({"Button1", "20,20", "30,30", "1000"});
  // The reset keeps the scaled box's corner (−40, −15), restores the first size 100 by 50, and
  // sends rotation 0 and opacity 255 before the new motion runs.
  EXPECT_EQ(EventsOf(window), (Events{PlacedAt(-40, -15, 100, 50), RotationSent(0), OpacitySent(255)}));
  Effects({"Button1", "", "", "", "", "", "1,1"});
  EventsOf(window).clear();
  TickAt(1000);
  EXPECT_EQ(EventsOf(window), (Events{PlacedAt(30, 30, 100, 50), PlacedAt(30, 30, 100, 50)}))
      << "the base size is the first size";
}

// "   " counts as no start point, while "letters" is non-empty. By then the window has been
// animated, so rotation and opacity are reset, though no placement event appears.
TEST_F(MotionStartTest, ResetHappensOnlyForANonEmptyFromXY) {
  HWND fresh = Object("Fresh", 0, 0);
  Animate({"Fresh", "5,5", "10,10", "1000"});
  EXPECT_TRUE(EventsOf(fresh).empty()) << "a window never animated is not reset";
  Animate({"Fresh", "", "10,10", "1000"});
  Animate({"Fresh", "   ", "10,10", "1000"});
  EXPECT_TRUE(EventsOf(fresh).empty()) << "no reset without a start point";
  Animate({"Fresh", "letters", "10,10", "1000"});
  EXPECT_EQ(EventsOf(fresh), (Events{RotationSent(0), OpacitySent(255)})) << "only emptiness is tested";
}

// "1500ms" reads as 1500, and " 2000" skips its space. "1.5" stops at the dot, and the test
// expects 4294967297 to act as 1 ms as well.
TEST_F(MotionStartTest, NumbersAreReadAsTheirLeadingDigits) {
  HWND window = Object("Button1", 0, 0);
  const struct {
    const char* Duration;
    uint32_t HalfWay;
  } cases[] = {{"1500ms", 750}, {"1.5", 0}, {"4294967297", 0}, {" 2000", 1000}};
  for (const auto& c : cases) {
    SetClock(0);
    Animate({"Button1", "0,0", "100,0", c.Duration, "", "", "", "30fps"});
    if (c.HalfWay == 0) {
      EXPECT_EQ(PositionsAt(window, {1}), (std::vector<POINT>{{100, 0}, {100, 0}})) << c.Duration << " is 1 ms";
    } else {
      EXPECT_EQ(PositionsAt(window, {c.HalfWay}), (std::vector<POINT>{{50, 0}})) << c.Duration;
    }
  }
}

// The periods are 1000 divided by the rate, rounded: 24 gives 41.7, so 42, and 16 gives 62.5, so
// 63. An empty value, 14 or −5 gives 17, and 500 gives the same 8 as 120.
TEST_F(MotionStartTest, FpsTextSetsTheTimerPeriod) {
  Object("Button1", 0, 0);
  const struct {
    const char* Fps;
    UINT Period;
  } cases[] = {{"", 17},   {"30", 33}, {"24fps", 42}, {"15", 67}, {"14", 17},
               {"16", 63}, {"80", 13}, {"120", 8},    {"500", 8}, {"-5", 17}};
  for (const auto& c : cases) {
    Animate({"Button1", "", "100,0", "1000", "", "", "", c.Fps});
    EXPECT_EQ(timers_->Calls().back(), (TimerCall{true, TimerWindow(), 1, c.Period})) << "FPS '" << c.Fps << "'";
  }
}

TEST_F(MotionStartTest, LaterStartSetsThePeriodForEveryRunningAnimation) {
  HWND slow = Object("Slow", 0, 0), fast = Object("Fast", 0, 100);
  Animate({"Slow", "0,0", "100,0", "1000", "", "", "", "15"});
  timers_->Calls().clear();
  Animate({"Fast", "0,100", "100,100", "1000", "", "", "", "120"});
  HWND timer = TimerWindow();
  // There is only one timer, id 1. A later start kills it and sets it again, so the slow motion
  // now ticks every 8 ms too.
  EXPECT_EQ(timers_->Calls(), (std::vector<TimerCall>{{false, timer, 1, 0}, {true, timer, 1, 8}}))
      << "the one timer, set again at the new period";
  TickAt(500);
  // Both are half way at 500 ms, because positions follow elapsed time and not the number of
  // ticks.
  EXPECT_EQ(PositionsOf(slow), (std::vector<POINT>{{50, 0}}));
  EXPECT_EQ(PositionsOf(fast), (std::vector<POINT>{{50, 100}}));
}

TEST_F(MotionStartTest, UnknownActionIdsDoNothing) {
  Object("Button1");
  // Every id outside 1 to 3 returns 0, starts no timer and writes no error.
  for (int id : {0, 4, -1}) EXPECT_EQ(host::RunAction(Plugin(), id, {"Button1", "", "10,10", "100"}), 0);
  EXPECT_EQ(TimerWindow(), nullptr);
  EXPECT_EQ(LastError(), "(never set)");
}

}  // namespace
