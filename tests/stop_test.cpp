// zelStopAnimate through the plug-in's exports: jumping to the end of the
// running cycle or stopping in place, the effect messages of each, stops that
// find nothing to stop, and the frame timer.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/plugin_fixture.h"
#include "zelmora/host_contract.h"

namespace {

class StopTest : public PluginTest {
 protected:
  // Clears what the window has recorded, then steps the test clock to each time in order, so the
  // result holds only the events of those ticks.
  Events EventsAt(HWND window, std::initializer_list<uint32_t> times) {
    EventsOf(window).clear();
    for (uint32_t at : times) TickAt(at);
    return EventsOf(window);
  }
  // A fresh one-second motion of Button1 from (0, 0) to (100, 0) at clock 0,
  // with the given effects, run to the given time.
  void RunUntil(HWND window, uint32_t ms, const std::vector<std::string>& effects) {
    // Animate names Button1, so the window must be that object; its box is reset to 100 by 50 at
    // (0, 0) because an earlier case may have left it moved or scaled.
    SetWindowPos(window, nullptr, 0, 0, 100, 50, SWP_NOZORDER | SWP_NOACTIVATE);
    SetClock(0);
    Animate({"Button1", "0,0", "100,0", "1000"});
    std::vector<std::string> params{"Button1"};
    // Effect texts follow the target; in the cases here slot 1 is the delay, slot 4 the completion
    // name and slots 5 to 7 opacity, scale and rotation.
    params.insert(params.end(), effects.begin(), effects.end());
    Effects(params);
    TickAt(ms);
    // Cleared so that the caller sees only what the stop itself sends.
    EventsOf(window).clear();
  }
};

std::vector<LONG> BoxOf(HWND window) {
  const RECT r = PlacementOf(window);
  return {r.left, r.top, r.right, r.bottom};
}

TEST_F(StopTest, JumpOrStopInPlaceByTheJumpToEndText) {
  HWND window = Object("Button1", 0, 0, 100, 50);
  // Half-way the window is 150 by 75 at (25, -12).
  const Events jump{PlacedAt(100, 0, 100, 50), OpacitySent(220), RotationSent(900)};
  // In place: the window is placed at the scaled corner but in the base size, then rotation and
  // opacity are reset to neutral, in that order, the reverse of the jump's.
  const Events inPlace{PlacedAt(25, -12, 100, 50), RotationSent(0), OpacitySent(255)};
  // The cases show the text read as a whole number with leading blanks allowed and any fraction
  // dropped: " 1" and "1.5" count as 1; "0.9", "abc" and "" count as 0; any non-zero value,
  // negative too, jumps.
  const struct {
    const char* JumpToEnd;
    bool Jumps;
  } cases[] = {{"1", true}, {"2", true},  {"-1", true},   {" 1", true},  {"1.5", true},
               {"", false}, {"0", false}, {"abc", false}, {"0.9", false}};
  for (const auto& c : cases) {
    RunUntil(window, 500, {"", "", "", "", "20,220", "1,2", "10,90"});
    Stop({"Button1", c.JumpToEnd});
    EXPECT_EQ(EventsOf(window), c.Jumps ? jump : inPlace) << "JumpToEnd '" << c.JumpToEnd << "'";
    EXPECT_EQ(BoxOf(window), c.Jumps ? (std::vector<LONG>{100, 0, 200, 50}) : (std::vector<LONG>{25, -12, 125, 38}))
        << "JumpToEnd '" << c.JumpToEnd << "': the base size, not the scaled one";
    // After either kind of stop no animation is left, so the timer is off and the ticks at 600 and
    // 1000 send nothing.
    EXPECT_FALSE(TimerRunning());
    EXPECT_TRUE(EventsAt(window, {600, 1000}).empty()) << "JumpToEnd '" << c.JumpToEnd << "'";
  }
  // No stop here reported an error, whatever its text.
  EXPECT_EQ(LastError(), "(never set)");
}

TEST_F(StopTest, WithoutEffectsStopInPlaceLeavesTheWindowAlone) {
  HWND window = Object("Button1", 0, 0, 100, 50);
  // Without effects the window at 500 ms stands at (50, 0) in its own size; stopping in place
  // sends nothing, while a jump still places it at (100, 0).
  const struct {
    const char* JumpToEnd;
    Events AtStop;
    std::vector<LONG> Box;
  } cases[] = {
      {"0", {}, {50, 0, 150, 50}},
      {"1", {PlacedAt(100, 0, 100, 50)}, {100, 0, 200, 50}},  // sized even without a scale effect
  };
  for (const auto& c : cases) {
    RunUntil(window, 500, {});
    Stop({"Button1", c.JumpToEnd});
    EXPECT_EQ(EventsOf(window), c.AtStop) << "JumpToEnd " << c.JumpToEnd;
    EXPECT_EQ(BoxOf(window), c.Box) << "JumpToEnd " << c.JumpToEnd;
    EXPECT_TRUE(EventsAt(window, {600, 1000}).empty()) << "JumpToEnd " << c.JumpToEnd;
  }
}

TEST_F(StopTest, StopInPlaceOfAHalfSizeWindowKeepsItsCornerAndNeutralisesOnlyTheEnabledEffects) {
  HWND window = Object("Button1", 0, 0, 100, 50);
  const struct {
    const char* Opacity;
    const char* Rotation;
    Events AfterPlacement;
  } cases[] = {
      {"", "", {}},
      {"0,128", "", {OpacitySent(255)}},
      {"", "-45,45", {RotationSent(0)}},
      {"0,128", "-45,45", {RotationSent(0), OpacitySent(255)}},
  };
  for (const auto& c : cases) {
    RunUntil(window, 500, {"", "", "", "", c.Opacity, "0.5,0.5", c.Rotation});
    // A scale of 0.5 gives 50 by 25 about the centre (100, 25) of the unscaled box: left 100 - 25
    // = 75, top 25 - 12.5 shown as 12.
    ASSERT_EQ(BoxOf(window), (std::vector<LONG>{75, 12, 125, 37})) << "50 by 25, centred on (50, 0) to (150, 50)";
    Stop({"Button1", "0"});
    // The placement keeps that corner and restores 100 by 50; after it, only the effects that were
    // given are reset, opacity to 255 and rotation to 0, rotation first when both are set.
    Events expected{PlacedAt(75, 12, 100, 50)};
    expected.insert(expected.end(), c.AfterPlacement.begin(), c.AfterPlacement.end());
    EXPECT_EQ(EventsOf(window), expected) << "Opacity '" << c.Opacity << "' Rotation '" << c.Rotation << "'";
    EXPECT_EQ(BoxOf(window), (std::vector<LONG>{75, 12, 175, 62}));
  }
}

TEST_F(StopTest, StopInPlaceOfAScaledTopLevelWindowKeepsItsCornerOnTheScreen) {
  HWND top = TopLevelObject("Top", 200, 150, 80, 40);
  SetClock(0);
  Animate({"Top", "200,150", "300,150", "1000"});
  Effects({"Top", "", "", "", "", "", "1,0.5"});
  TickAt(500);  // 60 by 30 about the path point (250, 150)
  // The scale runs from 1 to 0.5, so at 500 ms it is 0.75: 80 by 40 becomes 60 by 30, centred on
  // (290, 170), the centre of the unscaled box at (250, 150), giving the corner (260, 155).
  ASSERT_EQ(BoxOf(top), (std::vector<LONG>{260, 155, 320, 185}));
  EventsOf(top).clear();
  Stop({"Top", "0"});
  // The stop in place keeps that screen corner and restores 80 by 40.
  EXPECT_EQ(EventsOf(top), (Events{PlacedAt(260, 155, 80, 40)}));
  EXPECT_EQ(BoxOf(top), (std::vector<LONG>{260, 155, 340, 195}));
}

TEST_F(StopTest, JumpDuringTheReversedCycleOfAPingPongLandsOnTheFirstStartPoint) {
  HWND window = Object("Button1", 10, 20, 100, 50);
  int completions = 0;
  host::Host().Subroutines["Done"] = [&] { ++completions; };
  SetClock(0);
  Animate({"Button1", "", "110,20", "1000"});
  Effects({"Button1", "", "3", "1", "Done", "20,220", "", "10,90"});
  // The first cycle ends at 1000; at 1500 the window is half-way back from (110, 20) to (10, 20),
  // with opacity and rotation also running backwards.
  TickAt(500), TickAt(1000);
  EXPECT_EQ(EventsAt(window, {1500}), (Events{MovedTo(60, 20), OpacitySent(120), RotationSent(500)}))
      << "half-way back";
  EventsOf(window).clear();
  Stop({"Button1", "1"});
  // The reversed cycle ends at the first start point, so the jump sends (10, 20) with the start
  // values 20 for opacity and 100 for rotation; no further cycle follows and Done is not run.
  EXPECT_EQ(EventsOf(window), (Events{PlacedAt(10, 20, 100, 50), OpacitySent(20), RotationSent(100)}));
  EXPECT_TRUE(EventsAt(window, {2000, 2500, 3000, 3500, 4000}).empty()) << "no further cycle";
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(host::Host().ScriptLines.empty());
  EXPECT_FALSE(TimerRunning());
}

TEST_F(StopTest, StopDuringTheDelay) {
  HWND window = Object("Button1");
  const struct {
    const char* JumpToEnd;
    Events AtStop;
    std::vector<LONG> Box;
  } cases[] = {
      {"1", {PlacedAt(100, 0, 100, 50), OpacitySent(200)}, {100, 0, 200, 50}},
      {"0", {OpacitySent(255)}, {10, 20, 110, 70}},
  };
  for (const auto& c : cases) {
    SetWindowPos(window, nullptr, 10, 20, 100, 50, SWP_NOZORDER | SWP_NOACTIVATE);
    SetClock(0);
    Animate({"Button1", "", "100,0", "1000"});
    Effects({"Button1", "500", "", "", "Done", "30,200"});
    // The 500 ms delay holds the motion, so nothing has been sent by 200.
    EXPECT_TRUE(EventsAt(window, {200}).empty()) << "waiting";
    Stop({"Button1", c.JumpToEnd});
    // A jump still places the window at the end with the end opacity 200; a stop in place sends
    // only opacity 255 and leaves the box at (10, 20); neither runs Done.
    EXPECT_EQ(EventsOf(window), c.AtStop) << "JumpToEnd " << c.JumpToEnd;
    EXPECT_EQ(BoxOf(window), c.Box) << "JumpToEnd " << c.JumpToEnd;
    EXPECT_TRUE(EventsAt(window, {500, 1000, 1500}).empty()) << "JumpToEnd " << c.JumpToEnd;
  }
  EXPECT_TRUE(host::Host().ScriptLines.empty());
  EXPECT_FALSE(TimerRunning());
}

TEST_F(StopTest, StopsThatFindNoAnimationDoNothingVisible) {
  HWND stopped = Object("Stopped"), finished = Object("Finished"), idle = Object("Idle"),
       runner = Object("Runner", 0, 0);
  SetClock(0);
  Animate({"Stopped", "", "100,0", "1000"});
  Effects({"Stopped", "", "", "", "", "0,255", "1,2", "0,90"});
  Stop({"Stopped", "1"});
  Animate({"Finished", "", "100,0", "100"});
  Effects({"Finished", "", "", "", "", "0,255", "1,2", "0,90"});
  Animate({"Runner", "", "100,0", "1000"});
  Effects({"Runner", "", "-1"});
  // At 100 Finished has run its full 100 ms, Stopped was stopped already and Idle never had an
  // animation; Runner keeps the timer on.
  TickAt(100);
  const std::string idleHandle = std::to_string(HandleToLong(idle));
  // No target finds an animation: names without one, Idle padded with blanks and in other case,
  // empty and blank text, an unknown name, "0" and Idle's handle; none sends events, stops the
  // timer or sets an error.
  for (const char* jumpToEnd : {"0", "1"})
    for (const std::string& target :
         {std::string("Stopped"), std::string("Finished"), std::string("Idle"), std::string(" idle "), std::string(""),
          std::string("   "), std::string("Nowhere"), std::string("0"), idleHandle}) {
      for (HWND window : {stopped, finished, idle, runner}) EventsOf(window).clear();
      Stop({target, jumpToEnd});
      for (HWND window : {stopped, finished, idle, runner})
        EXPECT_TRUE(EventsOf(window).empty()) << "'" << target << "', JumpToEnd " << jumpToEnd;
      EXPECT_TRUE(TimerRunning()) << "'" << target << "', JumpToEnd " << jumpToEnd;
    }
  EXPECT_EQ(LastError(), "(never set)");
  // Runner started at 0 from (0, 0) to (100, 0) over 1000 ms, so at 600 it stands at 60.
  EXPECT_EQ(EventsAt(runner, {600}), (Events{MovedTo(60, 0)})) << "the other animation runs on";
}

TEST_F(StopTest, TimerStopsWithTheLastAnimation) {
  HWND first = Object("First", 0, 0), second = Object("Second", 0, 0);
  SetClock(0);
  Animate({"First", "", "100,0", "1000"});
  Animate({"Second", "", "0,100", "1000"});
  TickAt(200);
  Stop({"First", "0"});
  EXPECT_TRUE(TimerRunning()) << "one animation is left";
  EventsOf(first).clear();
  EXPECT_EQ(EventsAt(second, {500}), (Events{MovedTo(0, 50)}));
  EXPECT_TRUE(EventsOf(first).empty());
  // The handle written as decimal text finds the window as a name does.
  Stop({std::to_string(HandleToLong(second)), "0"});
  // The timer stops only once the last animation is removed.
  EXPECT_FALSE(TimerRunning());
  EXPECT_NE(TimerWindow(), nullptr) << "the timer window stays";
  EXPECT_TRUE(EventsAt(second, {800}).empty());
}

TEST_F(StopTest, StopOfADestroyedWindowDropsItsAnimation) {
  HWND gone = Object("Gone", 0, 0);
  Object("Other", 0, 0);
  SetClock(0);
  Animate({"Gone", "", "100,0", "1000"});
  Effects({"Gone", "", "", "", "Done", "0,255", "1,2", "0,90"});
  Animate({"Other", "", "100,0", "1000"});
  DestroyWindow(gone);
  // The window is gone, yet the stop still removes its record: the timer runs on only for Other,
  // and stops once Other is stopped; Done is never run.
  Stop({"Gone", "1"});
  EXPECT_TRUE(TimerRunning());
  Stop({"Other", "1"});
  EXPECT_FALSE(TimerRunning()) << "nothing is left of the destroyed window's animation";
  EXPECT_TRUE(host::Host().ScriptLines.empty());
}

// A window's handler that acts on its own animation while the stop sends it
// a message: only the stopped motion is removed.
TEST_F(StopTest, HandlerActingOnItsAnimationDuringTheStop) {
  HWND window = Object("Button1", 0, 0, 100, 50);
  const struct {
    const char* What;
    const char* JumpToEnd;
    std::function<void()> Act;
    Events AtStop;
    Events Later;  // at 1000 ms
  } cases[] = {
      {"new motion on the opacity message",
       "0",
       [this] {
         Animate({"Button1", "", "0,100", "1000"});
       },
       {OpacitySent(255)},
       {MovedTo(25, 50)}},  // from (50, 0), started at 500 ms
      {"second stop on the opacity message",
       "1",
       [this] {
         // This nested stop in place sends opacity 255 after the jump's 200 and adds no placement,
         // as the expected events show.
         Stop({"Button1", "0"});
       },
       {PlacedAt(100, 0, 100, 50), OpacitySent(200), OpacitySent(255)},
       {}},
  };
  for (const auto& c : cases) {
    RunUntil(window, 500, {"", "", "", "", "30,200"});
    bool acted = false;
    SetEventHandler(window, [&](HWND, const WindowEvent& event) {
      // The exchange lets the handler act only once, so the opacity message sent by the nested
      // action cannot trigger it again.
      if (event.Message == WM_ANIM_OPACITY && !std::exchange(acted, true)) c.Act();
    });
    Stop({"Button1", c.JumpToEnd});
    SetEventHandler(window, nullptr);
    EXPECT_TRUE(acted) << c.What;
    EXPECT_EQ(EventsOf(window), c.AtStop) << c.What;
    // The timer runs afterwards only in the case whose handler started a new motion.
    EXPECT_EQ(TimerRunning(), !c.Later.empty()) << c.What;
    EXPECT_EQ(EventsAt(window, {1000}), c.Later) << c.What;
  }
}

}  // namespace
