// zelAnimateEx through the plug-in's exports: error texts, delay, loops,
// ping-pong, completion subroutines, the opacity, scale and rotation effects,
// and actions that the host or a window runs from inside the plug-in's calls.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/plugin_fixture.h"
#include "zelmora/host_contract.h"

namespace {

// Fixture for zelAnimateEx. Effects passes its texts in parameter order: target, delay, loops,
// ping-pong, completion name, opacity, scale and rotation.
class EffectsTest : public PluginTest {
 protected:
  // Everything the window received during the ticks at the given times.
  Events EventsAt(HWND window, std::initializer_list<uint32_t> times) {
    // Cleared first, so only the events of these ticks come back.
    EventsOf(window).clear();
    for (uint32_t at : times) TickAt(at);
    return EventsOf(window);
  }
  std::vector<POINT> PositionsAt(HWND window, std::initializer_list<uint32_t> times) {
    EventsOf(window).clear();
    for (uint32_t at : times) TickAt(at);
    return PositionsOf(window);
  }
  // A fresh one-second motion of Button1 from (0, 0) to (100, 0) at clock 0.
  void StartAtZero(HWND window, const char* toXY = "100,0", const char* duration = "1000") {
    SetClock(0);
    Animate({"Button1", "0,0", toXY, duration});
    EventsOf(window).clear();
    host::Host().ScriptLines.clear();
  }
};

std::vector<LONG> BoxOf(HWND window) {
  const RECT r = PlacementOf(window);
  return {r.left, r.top, r.right, r.bottom};
}

// ---------------------------------------------------------------------------
// Errors

TEST_F(EffectsTest, TargetsWithoutAnAnimationAreReportedWithTheTextAsGiven) {
  // Targets are looked up with surrounding spaces ignored, by name or by the window handle's
  // number, yet the error repeats the text exactly as given.
  HWND idle = Object("Idle");
  const std::string idleHandle = std::to_string(HandleToLong(idle));
  const struct {
    std::string Target;
    std::string Error;
  } cases[] = {
      {"", "AnimateEx: target not found: "},
      {"   ", "AnimateEx: target not found:    "},
      {" Nowhere ", "AnimateEx: target not found:  Nowhere "},
      {"0", "AnimateEx: target not found: 0"},
      {" Idle ", "AnimateEx: no animation for:  Idle . Call zelAnimate first."},
      {idleHandle + " ", "AnimateEx: no animation for: " + idleHandle + " . Call zelAnimate first."},
  };
  for (const auto& c : cases) {
    // Each call still returns 1 and sets the error text.
    EXPECT_EQ(Effects({c.Target, "500", "3", "1", "Done", "0,255", "1,2", "0,90"}), 1);
    EXPECT_EQ(LastError(), c.Error);
  }
  EXPECT_TRUE(EventsOf(idle).empty()) << "no effect message for a window without an animation";
  EXPECT_EQ(TimerWindow(), nullptr) << "nothing was started";
}

// An animation that reached its end is gone, so effects for it fail just as for a window that was
// never animated.
TEST_F(EffectsTest, FinishedAnimationIsNoAnimation) {
  HWND window = Object("Button1", 0, 0);
  StartAtZero(window);
  TickAt(1000);
  EventsOf(window).clear();
  Effects({"Button1", "", "", "", "", "0,255"});
  EXPECT_EQ(LastError(), "AnimateEx: no animation for: Button1. Call zelAnimate first.");
  EXPECT_TRUE(EventsOf(window).empty());
}

// The later successful calls leave the error text of the failed first call in place.
TEST_F(EffectsTest, SuccessDoesNotClearTheErrorVariable) {
  HWND window = Object("Button1", 0, 0);
  Effects({"Button1"});
  StartAtZero(window);
  Effects({"Button1", "", "", "", "", "0,255", "1,2", "0,90"});
  Effects({"Button1", "100"});
  EXPECT_EQ(LastError(), "AnimateEx: no animation for: Button1. Call zelAnimate first.");
}

// ---------------------------------------------------------------------------
// Loops, ping-pong and completion

TEST_F(EffectsTest, LoopsSetHowManyCyclesPlay) {
  // Each 1000 ms cycle yields three positions: halfway at its 500 ms tick and the end twice at its
  // last tick. Ten ticks over five seconds fit five cycles. Loops 3.9 plays 3 cycles; a zero, a
  // non-number or any negative other than -1 plays once.
  HWND window = Object("Button1", 0, 0);
  constexpr int kEndless = 5;  // every cycle that fits into the five seconds ticked
  const struct {
    const char* Loops;
    int Cycles;
  } cases[] = {{"", 1}, {"0", 1}, {"abc", 1}, {"1", 1}, {"3", 3}, {"3.9", 3}, {"-2", 1}, {"-7", 1}, {"-1", kEndless}};
  for (const auto& c : cases) {
    StartAtZero(window);
    Effects({"Button1", "", c.Loops, "", "Done"});
    std::vector<POINT> expected;
    for (int cycle = 0; cycle < c.Cycles; ++cycle) expected.insert(expected.end(), {{50, 0}, {100, 0}, {100, 0}});
    EXPECT_EQ(PositionsAt(window, {500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000}), expected)
        << "Loops " << c.Loops;
    // Only the endless case keeps the timer running, and it never runs Done.
    const bool endless = c.Cycles == kEndless;
    EXPECT_EQ(TimerRunning(), endless) << "Loops " << c.Loops;
    EXPECT_EQ(host::Host().ScriptLines,
              endless ? std::vector<std::string>{} : std::vector<std::string>{"GoSub \"Done\""})
        << "Loops " << c.Loops;
  }
}

// The endless ping-pong plays forward, then back from (100, 0), then forward again.
TEST_F(EffectsTest, LaterCallsWithZeroSettingsKeepTheEndlessPingPong) {
  HWND window = Object("Button1", 0, 0);
  StartAtZero(window);
  Effects({"Button1", "", "-1", "1"});
  EXPECT_EQ(PositionsAt(window, {500, 1000}), (std::vector<POINT>{{50, 0}, {100, 0}, {100, 0}}));
  EventsOf(window).clear();
  // Nothing here switches a setting off: not a zero, a negative delay, a
  // text that reads as zero, nor spaces for a name.
  Effects({"Button1", "-100", "0", "0", "   ", "abc", "", ""});
  Effects({"Button1", "0", "x", "no"});
  // Neither call sends the window anything.
  EXPECT_TRUE(EventsOf(window).empty());
  EXPECT_EQ(
      PositionsAt(window, {1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000}),
      (std::vector<POINT>{
          {50, 0}, {0, 0}, {0, 0}, {50, 0}, {100, 0}, {100, 0}, {50, 0}, {0, 0}, {0, 0}, {50, 0}, {100, 0}, {100, 0}}))
      << "back and forth, without a delay";
  EXPECT_TRUE(TimerRunning());
  EXPECT_TRUE(host::Host().ScriptLines.empty());
}

// Given at 1500, during the second cycle, Loops 3 plays the cycles ending at 2000, 3000 and 4000.
// Done runs once at 4000, and the ticks at 4500 and 5000 move nothing.
TEST_F(EffectsTest, LoopsGivenDuringTheSecondCycleOfAnEndlessLoopCountThatCycleAsTheFirst) {
  HWND window = Object("Button1", 0, 0);
  StartAtZero(window);
  Effects({"Button1", "", "-1", "", "Done"});
  TickAt(500), TickAt(1000), TickAt(1500);
  Effects({"Button1", "", "3"});
  EXPECT_EQ(PositionsAt(window, {2000, 2500, 3000, 3500, 4000, 4500, 5000}),
            (std::vector<POINT>{{100, 0}, {100, 0}, {50, 0}, {100, 0}, {100, 0}, {50, 0}, {100, 0}, {100, 0}}));
  EXPECT_EQ(host::Host().ScriptLines, std::vector<std::string>{"GoSub \"Done\""});
  EXPECT_FALSE(TimerRunning());
}

// The completion name is trimmed to Done. The delay holds the window until 500. The first cycle
// runs from 500 to 1500, the reversed one runs to 2500 with no second delay, and the third runs to
// 3500.
TEST_F(EffectsTest, DelayLoopsPingPongAndCompletionRightAfterTheStart) {
  HWND window = Object("Button1", 0, 0);
  struct Seen {
    bool TimerRunning;
    std::string Error;
  };
  std::vector<Seen> seen;
  // Runs inside the tick that completed, after the animation was removed and the timer stopped,
  // which seen records.
  host::Host().Subroutines["Done"] = [&] {
    Effects({"Button1", "", "", "", "", "0,255"});  // finds no animation any more
    seen.push_back({TimerRunning(), LastError()});
  };
  StartAtZero(window);
  Effects({"Button1", "500", "3", "1", "  Done  "});
  EXPECT_TRUE(PositionsAt(window, {0, 250, 499}).empty()) << "waiting for the delay";
  EXPECT_EQ(PositionsAt(window, {500, 1000, 1500}), (std::vector<POINT>{{0, 0}, {50, 0}, {100, 0}, {100, 0}}));
  EXPECT_EQ(PositionsAt(window, {2000, 2500}), (std::vector<POINT>{{50, 0}, {0, 0}, {0, 0}})) << "no second delay";
  EXPECT_TRUE(host::Host().ScriptLines.empty());
  EXPECT_EQ(PositionsAt(window, {3000, 3500, 4000}), (std::vector<POINT>{{50, 0}, {100, 0}, {100, 0}}));
  EXPECT_EQ(host::Host().ScriptLines, std::vector<std::string>{"GoSub \"Done\""});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].TimerRunning);
  EXPECT_EQ(seen[0].Error, "AnimateEx: no animation for: Button1. Call zelAnimate first.");
  EXPECT_EQ(BoxOf(window), (std::vector<LONG>{100, 0, 200, 50}));
}

// The delay counts from the animation's start, not from the call, so the cycle restarts at 500. At
// 1499 it is 999 ms in, 99.9 pixels, truncated to 99.
TEST_F(EffectsTest, DelayGivenDuringTheCycleRestartsItFromTheStartPoint) {
  HWND window = Object("Button1", 0, 0);
  StartAtZero(window);
  EXPECT_EQ(PositionsAt(window, {100, 300}), (std::vector<POINT>{{10, 0}, {30, 0}}));
  Effects({"Button1", "500"});
  TickAt(400);
  Effects({"Button1", "-1"});  // does not take the delay back
  EXPECT_TRUE(PositionsAt(window, {450, 499}).empty());
  EXPECT_EQ(BoxOf(window), (std::vector<LONG>{30, 0, 130, 50})) << "left where the last frame put it";
  EXPECT_EQ(PositionsAt(window, {500, 1000, 1499, 1500, 1600}),
            (std::vector<POINT>{{0, 0}, {50, 0}, {99, 0}, {100, 0}, {100, 0}}))
      << "the whole cycle, from 500 ms after the start";
}

TEST_F(EffectsTest, PingPongSwapsTheScalePair) {
  HWND window = Object("Button1", 0, 0, 100, 50);
  StartAtZero(window);
  Effects({"Button1", "", "2", "1", "", "", "1,2"});
  EXPECT_EQ(EventsAt(window, {500, 1000, 1250, 2000}),
            (Events{PlacedAt(25, -12, 150, 75), PlacedAt(50, -25, 200, 100), PlacedAt(50, -25, 200, 100),
                    PlacedAt(38, -18, 175, 87), PlacedAt(0, 0, 100, 50), PlacedAt(0, 0, 100, 50)}))
      << "back from twice the size to the base size";
}

// The reversed cycle starts at the old end point with the control points as
// they were: a cubic path runs back along another curve.
TEST_F(EffectsTest, PingPongKeepsTheControlPointsOfACubicPath) {
  // At 1750 the back cycle is at t = 0.75 from (100, 20) through (10, 90) and (60, -30) to (0, 0).
  // Then x = 0.015625·100 + 0.140625·10 + 0.421875·60 ≈ 28.3, truncated to 28.
  HWND window = Object("Button1", 0, 0);
  SetClock(0);
  Animate({"Button1", "0,0", "100,20", "1000", "", "CubicBezier", "10,90,60,-30"});
  Effects({"Button1", "", "2", "1"});
  EXPECT_EQ(PositionsAt(window, {250, 1000, 1250, 1750, 2000}),
            (std::vector<POINT>{{14, 34}, {100, 20}, {100, 20}, {54, 42}, {28, 0}, {0, 0}, {0, 0}}))
      << "with the control points swapped it would retrace (68, 8) and (14, 34)";
}

// The clock may run backwards between ticks. An elapsed time below the
// delay, a negative one included, holds the window where it is; taken as
// unsigned it would end the motion at once.
TEST_F(EffectsTest, ClockRunningBackwardsHoldsTheWindowUntilItsTimeComesAgain) {
  // In the first run, ticks 999 and 0 lie before the start and move nothing. In the second run,
  // 1300 is 300 ms after the start and 100 ms past the 200 ms delay, giving 10 pixels, while 1100,
  // 1150, 500 and 0 hold the window.
  HWND window = Object("Button1", 0, 0);
  SetClock(1000);
  Animate({"Button1", "0,0", "100,0", "1000"});
  EXPECT_EQ(PositionsAt(window, {1500, 1400, 999, 0, 1750}), (std::vector<POINT>{{50, 0}, {40, 0}, {75, 0}}))
      << "back to 400 ms after the start, then to before it";
  EXPECT_TRUE(TimerRunning());
  SetClock(1000);
  Animate({"Button1", "0,0", "100,0", "1000"});
  Effects({"Button1", "200", "", "", "Done"});
  EXPECT_EQ(PositionsAt(window, {1100, 1300, 1150, 500, 0}), (std::vector<POINT>{{10, 0}}))
      << "held by the delay, inside it and before the start";
  EXPECT_TRUE(host::Host().ScriptLines.empty());
  EXPECT_EQ(PositionsAt(window, {2200}), (std::vector<POINT>{{100, 0}, {100, 0}}));
  EXPECT_EQ(host::Host().ScriptLines, std::vector<std::string>{"GoSub \"Done\""});
}

// A name with a double quote is refused with an error that repeats it. An earlier valid name stays
// in force and runs at the end.
TEST_F(EffectsTest, CompletionNameWithAQuoteIsRefused) {
  HWND window = Object("Button1", 0, 0);
  const struct {
    const char* Earlier;  // a valid name given before, or nothing
    const char* Refused;
    std::vector<std::string> Lines;
  } cases[] = {
      {"", "Say \"hi\"", {}},
      {"First", " \"Quoted\" ", {"GoSub \"First\""}},
      {"First", "\"", {"GoSub \"First\""}},
      {"First", "Sub\" : End", {"GoSub \"First\""}},
  };
  for (const auto& c : cases) {
    StartAtZero(window);
    Effects({"Button1", "", "", "", c.Earlier});
    Effects({"Button1", "", "", "", c.Refused});
    EXPECT_EQ(LastError(), std::string("AnimateEx: invalid OnComplete name: ") + c.Refused);
    TickAt(1000);
    EXPECT_EQ(host::Host().ScriptLines, c.Lines) << c.Refused;
  }
}

// ---------------------------------------------------------------------------
// Opacity, scale and rotation

TEST_F(EffectsTest, EffectTextsGiveTheStartingMessagesAndTheFrames) {
  HWND window = Object("Button1", 0, 0, 100, 50);
  const struct {
    const char* Opacity;
    const char* Scale;
    const char* Rotation;
    Events AtCall, AtStart, HalfWay, AtEnd;
  } cases[] = {
      {"0,300",
       "",
       "",
       {OpacitySent(0)},
       {MovedTo(0, 0), OpacitySent(0)},
       {MovedTo(50, 0), OpacitySent(127)},
       {MovedTo(100, 0), OpacitySent(255), MovedTo(100, 0), OpacitySent(255)}},
      {"-50,128",
       "",
       "",
       {OpacitySent(0)},
       {MovedTo(0, 0), OpacitySent(0)},
       {MovedTo(50, 0), OpacitySent(64)},
       {MovedTo(100, 0), OpacitySent(128), MovedTo(100, 0), OpacitySent(128)}},
      {" 255 , 0 ",  // 255 - 127.5 truncates toward zero to 255 - 127
       "",
       "",
       {OpacitySent(255)},
       {MovedTo(0, 0), OpacitySent(255)},
       {MovedTo(50, 0), OpacitySent(128)},
       {MovedTo(100, 0), OpacitySent(0), MovedTo(100, 0), OpacitySent(0)}},
      {"128", "", "", {}, {MovedTo(0, 0)}, {MovedTo(50, 0)}, {MovedTo(100, 0), MovedTo(100, 0)}},
      // 0 becomes 0.01: a 1 by 1 window centred on the unscaled one.
      {"",
       "0,2",
       "",
       {},
       {PlacedAt(49, 24, 1, 1)},
       {PlacedAt(50, 0, 100, 50)},
       {PlacedAt(50, -25, 200, 100), PlacedAt(50, -25, 200, 100)}},
      // Negative factors become 0.01 before the frames work with them.
      {"",
       "-1,1",
       "",
       {},
       {PlacedAt(49, 24, 1, 1)},
       {PlacedAt(75, 12, 50, 25)},
       {PlacedAt(100, 0, 100, 50), PlacedAt(100, 0, 100, 50)}},
      {"",
       "1,-1",
       "",
       {},
       {PlacedAt(0, 0, 100, 50)},
       {PlacedAt(75, 12, 50, 25)},
       {PlacedAt(149, 24, 1, 1), PlacedAt(149, 24, 1, 1)}},
      {"",
       "",
       "-45,45",
       {RotationSent(-450)},
       {MovedTo(0, 0), RotationSent(-450)},
       {MovedTo(50, 0), RotationSent(0)},
       {MovedTo(100, 0), RotationSent(450), MovedTo(100, 0), RotationSent(450)}},
      // As 32-bit floats 0.7 is 0.69999999, 45.4 is 45.3999977, 90.1 is 90.0999985.
      {"",
       "",
       "0.7,90.1",
       {RotationSent(6)},
       {MovedTo(0, 0), RotationSent(6)},
       {MovedTo(50, 0), RotationSent(453)},
       {MovedTo(100, 0), RotationSent(900), MovedTo(100, 0), RotationSent(900)}},
      {"0,255",
       "1,2",
       "-45,45",
       {OpacitySent(0), RotationSent(-450)},
       {PlacedAt(0, 0, 100, 50), OpacitySent(0), RotationSent(-450)},
       {PlacedAt(25, -12, 150, 75), OpacitySent(127), RotationSent(0)},
       {PlacedAt(50, -25, 200, 100), OpacitySent(255), RotationSent(450), PlacedAt(50, -25, 200, 100), OpacitySent(255),
        RotationSent(450)}},
      {"1,2,3", "a,b", "45", {}, {MovedTo(0, 0)}, {MovedTo(50, 0)}, {MovedTo(100, 0), MovedTo(100, 0)}},
  };
  // Each case checks the messages sent by the call itself, which carry the starting values, and
  // then the frames at 0, 500 and 1000 ms; the final tick sends the end twice. Opacity is clamped
  // to 0 to 255 and sent truncated, so 0 to 255 sends 127 halfway. Rotation goes in tenths of a
  // degree, so -45 sends -450. Texts such as 128 or 1,2,3 set nothing.
  for (const auto& c : cases) {
    const std::string what =
        std::string("Opacity '") + c.Opacity + "' Scale '" + c.Scale + "' Rotation '" + c.Rotation + "'";
    StartAtZero(window);
    const std::vector<LONG> before = BoxOf(window);
    Effects({"Button1", "", "", "", "", c.Opacity, c.Scale, c.Rotation});
    EXPECT_EQ(EventsOf(window), c.AtCall) << what;
    EXPECT_EQ(BoxOf(window), before) << what << ": not resized before the next frame";
    EXPECT_EQ(EventsAt(window, {0}), c.AtStart) << what;
    EXPECT_EQ(EventsAt(window, {500}), c.HalfWay) << what;
    EXPECT_EQ(EventsAt(window, {1000}), c.AtEnd) << what;
    // The host's error variable keeps its initial text, so none of these calls reported an error.
    EXPECT_EQ(LastError(), "(never set)") << what;
  }
}

// The second and third calls give single numbers, blanks or a wrong separator, so no effect
// changes and nothing is sent. At halfway the first call's effects still hold: opacity 15 and
// rotation 45 degrees.
TEST_F(EffectsTest, TextsThatAreNoPairLeaveEarlierEffectsAsTheyWere) {
  HWND window = Object("Button1", 0, 0, 100, 50);
  StartAtZero(window);
  Effects({"Button1", "", "", "", "", "10,20", "1,2", "0,90"});
  EventsOf(window).clear();
  Effects({"Button1", "", "", "", "", "128", "2", "90"});
  Effects({"Button1", "", "", "", "", "", " ", "1;2"});
  EXPECT_TRUE(EventsOf(window).empty());
  EXPECT_EQ(EventsAt(window, {500}), (Events{PlacedAt(25, -12, 150, 75), OpacitySent(15), RotationSent(450)}));
}

// Each call changes only the effects it names. Rotation 0,90 sends 0 at once, and opacity 0,200
// sends 0. Scale sends nothing until the next frame. Rotation 10,20 replaces the earlier pair and
// sends 100.
TEST_F(EffectsTest, SuccessiveCallsAddUp) {
  HWND window = Object("Button1", 0, 0, 100, 50);
  StartAtZero(window);
  Effects({"Button1", "", "", "", "", "", "", "0,90"});
  Effects({"Button1", "", "", "", "", "0,200"});
  Effects({"Button1", "", "", "", "", "", "1,2"});
  Effects({"Button1", "", "", "", "", "", "", "10,20"});
  EXPECT_EQ(EventsOf(window), (Events{RotationSent(0), OpacitySent(0), RotationSent(100)}));
  EXPECT_EQ(EventsAt(window, {500}), (Events{PlacedAt(25, -12, 150, 75), OpacitySent(100), RotationSent(150)}));
}

TEST_F(EffectsTest, WindowThatIgnoresTheEffectMessagesStillMovesAndScales) {
  // A plain label: its class passes the two messages to default processing.
  UniqueWindow label(CreateWindowExW(0, L"STATIC", L"Label", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, Stage(), nullptr,
                                     GetModuleHandleW(nullptr), nullptr));
  ASSERT_TRUE(IsWindow(label.get()));
  host::Host().Objects["Label"] = label.get();
  SetClock(0);
  Animate({"Label", "", "100,0", "1000"});
  Effects({"Label", "", "", "", "", "0,255", "1,2", "-45,45"});
  // Scale waits for the next frame, so the box is unchanged after the call.
  EXPECT_EQ(BoxOf(label.get()), (std::vector<LONG>{0, 0, 100, 50}));
  TickAt(500);
  // At 500, x 50 and factor 1.5 give 150 by 75 centred on (100, 25): left 25, top −12, right 175,
  // bottom 63.
  EXPECT_EQ(BoxOf(label.get()), (std::vector<LONG>{25, -12, 175, 63}));
  TickAt(1000);
  EXPECT_EQ(BoxOf(label.get()), (std::vector<LONG>{50, -25, 250, 75}));
  EXPECT_FALSE(TimerRunning());
  EXPECT_EQ(LastError(), "(never set)");
}

// ---------------------------------------------------------------------------
// A window's handler that acts on its own animation while zelAnimateEx sends
// it an effect message: the rest of the call must leave alone an animation
// that is gone or replaced.

TEST_F(EffectsTest, HandlerThatEndsItsAnimationDuringTheEffectMessages) {
  // The call sends opacity 30 and then rotation 10 degrees. Each case acts on the first trigger
  // message. DuringCall shows that once the animation is stopped, jumped, replaced or shut down,
  // the call sends nothing more of its own. Later shows that no frame of the old effects follows.
  HWND window = Object("Button1", 0, 0, 100, 50);
  const struct {
    const char* What;
    UINT Trigger;
    std::function<void()> Act;
    Events DuringCall;  // the starting messages, with what the handler caused in between
    Events Later;       // at 500 ms after the start
  } cases[] = {
      {"stop in place on the opacity message",
       WM_ANIM_OPACITY,
       [this] {
         Stop({"Button1", "0"});
       },
       {OpacitySent(30), OpacitySent(255)},
       {}},
      {"jump to the end on the opacity message",
       WM_ANIM_OPACITY,
       [this] {
         Stop({"Button1", "1"});
       },
       {OpacitySent(30), PlacedAt(100, 0, 100, 50), OpacitySent(200)},
       {}},
      {"stop in place on the rotation message",
       WM_ANIM_ROTATION,
       [this] {
         Stop({"Button1", "0"});
       },
       {OpacitySent(30), RotationSent(100), PlacedAt(0, 0, 100, 50), RotationSent(0), OpacitySent(255)},
       {}},
      {"new motion on the opacity message",
       WM_ANIM_OPACITY,
       [this] {
         Animate({"Button1", "", "50,50", "1000"});
       },
       {OpacitySent(30)},
       {MovedTo(25, 25)}},  // without the scale and rotation of the replaced motion
      {"shutdown on the opacity message", WM_ANIM_OPACITY, [this] { Plugin().Message(2, 0); }, {OpacitySent(30)}, {}},
  };
  for (const auto& c : cases) {
    // Resets position and size, since the jump case leaves the window at (100, 0).
    SetWindowPos(window, nullptr, 0, 0, 100, 50, SWP_NOZORDER | SWP_NOACTIVATE);
    StartAtZero(window);
    bool acted = false;
    SetEventHandler(window, [&](HWND, const WindowEvent& event) {
      // std::exchange makes the handler act only once, so messages its own action sends, such as a
      // stop's 255 opacity, do not trigger it again.
      if (event.Message == c.Trigger && !std::exchange(acted, true)) c.Act();
    });
    Effects({"Button1", "", "", "", "", "30,200", "1,2", "10,90"});
    // Removed before the ticks, so later frames trigger nothing.
    SetEventHandler(window, nullptr);
    EXPECT_TRUE(acted) << c.What;
    EXPECT_EQ(EventsOf(window), c.DuringCall) << c.What;
    EXPECT_EQ(EventsAt(window, {500}), c.Later) << c.What;
    // The timer runs only while some animation remains to tick.
    EXPECT_EQ(TimerRunning(), !c.Later.empty()) << c.What;
    EXPECT_EQ(LastError(), "(never set)") << c.What;
  }
}

// ---------------------------------------------------------------------------
// Completion subroutines run by the host from inside the tick that completed
// the animation.

TEST_F(EffectsTest, CompletionSubroutineStartsTheSameWindowAgain) {
  // The first two runs of the subroutine start a new motion from where the window stands and name
  // the subroutine again; the third run does nothing, so the chain ends.
  HWND window = Object("Button1", 0, 0);
  const char* const nextEnds[] = {"100,100", "0,100"};
  int calls = 0;
  host::Host().Subroutines["Again"] = [&] {
    if (calls < 2) {
      Animate({"Button1", "", nextEnds[calls], "1000"});
      Effects({"Button1", "", "", "", "Again"});
    }
    ++calls;
  };
  StartAtZero(window);
  Effects({"Button1", "", "", "", "Again"});
  EXPECT_EQ(PositionsAt(window, {500, 1000}), (std::vector<POINT>{{50, 0}, {100, 0}, {100, 0}}));
  EXPECT_TRUE(TimerRunning()) << "the subroutine started the timer again";
  // The second motion starts at the completing tick's 1000 ms, so at 1500 it is halfway from (100,
  // 0) to (100, 100).
  EXPECT_EQ(PositionsAt(window, {1500, 2000, 2500, 3000, 3500}),
            (std::vector<POINT>{{100, 50}, {100, 100}, {100, 100}, {50, 100}, {0, 100}, {0, 100}}));
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(host::Host().ScriptLines, std::vector<std::string>(3, "GoSub \"Again\""));
  EXPECT_FALSE(TimerRunning());
}

// First completes at 1000, while Other is halfway through its two seconds.
TEST_F(EffectsTest, CompletionSubroutineAppliesEffectsToAnotherRunningWindow) {
  HWND first = Object("First", 0, 0), other = Object("Other", 0, 0);
  host::Host().Subroutines["Fade"] = [&] { Effects({"Other", "", "", "", "", "0,255", "", "10,90"}); };
  SetClock(0);
  Animate({"First", "", "100,0", "1000"});
  Effects({"First", "", "", "", "Fade"});
  Animate({"Other", "", "200,0", "2000"});
  // The starting messages carry the effects' start values, not the values for Other's current
  // point.
  EXPECT_EQ(EventsAt(other, {1000}), (Events{MovedTo(100, 0), OpacitySent(0), RotationSent(100)}))
      << "the frame, then the subroutine's starting messages";
  EXPECT_EQ(PositionsOf(first).back(), (POINT{100, 0}));
  // At 1500 Other is three quarters through. Opacity 0.75 · 255 = 191.25 is sent as 191, and
  // rotation 10 + 0.75 · 80 = 70 degrees is sent as 700.
  EXPECT_EQ(EventsAt(other, {1500}), (Events{MovedTo(150, 0), OpacitySent(191), RotationSent(700)}));
  EXPECT_EQ(LastError(), "(never set)");
}

// The subroutine runs inside First's completing tick after First's animation was removed, so
// stopping First again adds nothing. Other jumps to its end at (200, 0), and with no animation
// left the timer stops.
TEST_F(EffectsTest, CompletionSubroutineStopsWindows) {
  HWND first = Object("First", 0, 0), other = Object("Other", 0, 0);
  host::Host().Subroutines["StopAll"] = [&] {
    Stop({"First", "1"});  // its animation is already gone
    Stop({"Other", "1"});
  };
  SetClock(0);
  Animate({"First", "", "100,0", "1000"});
  Effects({"First", "", "", "", "StopAll"});
  Animate({"Other", "", "200,0", "2000"});
  TickAt(1000);
  EXPECT_EQ(EventsOf(first), (Events{MovedTo(100, 0), MovedTo(100, 0)}));
  EXPECT_EQ(EventsOf(other), (Events{MovedTo(100, 0), PlacedAt(200, 0, 100, 50)}));
  EXPECT_FALSE(TimerRunning());
  EXPECT_TRUE(EventsAt(other, {1500}).empty());
}

// Shutting down inside a completion subroutine still lets the tick deliver the other completion,
// ends every animation and removes the timer window.
TEST_F(EffectsTest, CompletionSubroutineShutsThePlugInDown) {
  HWND first = Object("First", 0, 0), second = Object("Second", 0, 0), runner = Object("Runner", 0, 0);
  std::string errorAfterShutdown;
  host::Host().Subroutines["Shutdown"] = [&] {
    Plugin().Message(2, 0);
    // After the shutdown, Runner's animation is gone too.
    Effects({"Runner", "", "", "", "", "0,255"});
    errorAfterShutdown = LastError();
  };
  SetClock(0);
  Animate({"First", "", "100,0", "1000"});
  Effects({"First", "", "", "", "Shutdown"});
  Animate({"Second", "", "0,100", "1000"});
  Effects({"Second", "", "", "", "Other"});
  Animate({"Runner", "", "200,0", "2000"});
  TickAt(1000);
  EXPECT_EQ(PositionsOf(first).back(), (POINT{100, 0}));
  EXPECT_EQ(PositionsOf(second).back(), (POINT{0, 100}));
  std::vector<std::string> lines = host::Host().ScriptLines;
  // Sorted, so the test does not depend on the order of the two completions within one tick.
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"GoSub \"Other\"", "GoSub \"Shutdown\""}))
      << "both completions of the tick are delivered";
  EXPECT_EQ(errorAfterShutdown, "AnimateEx: no animation for: Runner. Call zelAnimate first.");
  EXPECT_EQ(TimerWindow(), nullptr);
  EXPECT_FALSE(TimerRunning());

  // The plug-in starts afresh afterwards.
  SetClock(1000);
  Animate({"Runner", "", "200,100", "1000"});
  // 500 ms into a one-second motion to (200, 100): halfway from where Runner stood at (100, 0).
  EXPECT_EQ(PositionsAt(runner, {1500}), (std::vector<POINT>{{150, 50}}));
}

}  // namespace
