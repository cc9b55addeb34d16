// The exports' effect on the plug-in's own state, with the plug-in linked in.
#include <algorithm>
#include <string>
#include <vector>

#include "plugin/action_table.h"
#include "plugin/host_texts.h"
#include "tests/engine_fixture.h"
#include "tests/support/block_watch.h"

namespace zel {
namespace {

// The plug-in is linked in, so these tests call its exports and read its registries and frame
// timer directly.
class PlugInStateTest : public EngineTest {};

TEST_F(PlugInStateTest, RegistrationWithoutAddActionStillKeepsTheVariableCallback) {
  // With a null add-action callback no action is registered, yet the variable callback is still
  // stored; SetLastError below reaches the host through it.
  EXPECT_EQ(nbRegisterPlugIn(nullptr, 0, 0, host::SetVariable), 0);
  EXPECT_TRUE(host::Host().Actions.empty());
  SetLastError(L"kept");
  EXPECT_EQ(host::Host().Variables["[ZelZozarevo.LastError]"], "kept");
}

TEST_F(PlugInStateTest, ShutdownClearsBothRegistriesAndTheTimerWindowAndCanRepeat) {
  Animate(Child(), {0, 0}, {10, 10}, 1000);
  InitialSizeRegistry.Add(42);
  // Kept so that the test can check after shutdown that this window was destroyed.
  HWND timerWindow = FrameTimer.TimerWindow;
  ASSERT_NE(timerWindow, nullptr);
  // Codes 0, 1 and 3 leave the animation in place; only code 2 shuts down.
  for (int code : {0, 1, 3}) {
    EXPECT_EQ(nbMessage(code, 0), 0);
    EXPECT_EQ(AnimationRegistry.Count(), 1u) << "code " << code << " is ignored";
  }
  EXPECT_EQ(nbMessage(2, 0), 0);
  EXPECT_EQ(AnimationRegistry.Count(), 0u);
  EXPECT_EQ(InitialSizeRegistry.Count(), 0u);
  EXPECT_FALSE(IsWindow(timerWindow));
  EXPECT_EQ(FrameTimer.TimerRunning, 0);
  EXPECT_EQ(nbMessage(2, 0), 0) << "a second shutdown finds nothing to do";
  Animate(Child(), {0, 0}, {10, 10}, 1000);
  EXPECT_TRUE(IsWindow(FrameTimer.TimerWindow)) << "a later start recreates the timer window";
}

TEST_F(PlugInStateTest, ShutdownLeavesAnimatedWindowsWhereTheyAre) {
  HWND window = Child(30, 40);
  // A completion would show as a script line and a jump to the end as a window event; shutdown
  // must produce neither.
  Animate(window, {0, 0}, {100, 100}, 1000).OnComplete = L"Never";
  nbMessage(2, 0);
  EXPECT_TRUE(EventsOf(window).empty());
  EXPECT_EQ(PlacementOf(window).left, 30);
  EXPECT_TRUE(host::Host().ScriptLines.empty());
}

TEST_F(PlugInStateTest, DescriptionSkipsNullOutAddressesAndBlocksThatCannotBeAllocated) {
  char* author = nullptr;
  char* description = nullptr;
  // The null title address is skipped, while author and description are still filled.
  EXPECT_EQ(nbInitPlugIn(0, nullptr, &author, &description), 0);
  ASSERT_NE(author, nullptr);
  EXPECT_STREQ(description, "Animate objects with easing, loops, opacity, scale & rotation (works with ZelOverlay)");

  BlockWatch blocks(GetModuleHandleW(nullptr));
  // From here every allocation fails, so the title block is never made and the host's marker value
  // stays.
  blocks.FailAllocationsAfter(0);
  char* title = reinterpret_cast<char*>(0x1);
  nbInitPlugIn(0, &title, &author, &description);
  EXPECT_EQ(title, reinterpret_cast<char*>(0x1)) << "left as the host set it";
}

TEST_F(PlugInStateTest, ActionWhoseTextsCannotBeAllocatedIsLeftOut) {
  BlockWatch blocks(GetModuleHandleW(nullptr));
  blocks.FailAllocationsAfter(3);  // the name and hint of action 1, then the name of action 2
  nbRegisterPlugIn(host::AddAction, 0, 0, host::SetVariable);
  // Allocations after the third fail, so only action 1 gets both its name and its hint and is the
  // only one added.
  ASSERT_EQ(host::Host().Actions.size(), 1u);
  EXPECT_EQ(host::Host().Actions[0].Name, "zelAnimate");
}

TEST_F(PlugInStateTest, DetachFreesTheNineOwnedTextsInOrder) {
  BlockWatch blocks(GetModuleHandleW(nullptr));
  char *title, *author, *description;
  nbInitPlugIn(0, &title, &author, &description);
  nbRegisterPlugIn(host::AddAction, 0, 0, host::SetVariable);
  const std::vector<HGLOBAL> owned = blocks.Allocated();
  // The three description texts plus a name and a hint for each action, with the title allocated
  // first.
  ASSERT_EQ(owned.size(), 9u);
  EXPECT_EQ(owned[0], title);
  EXPECT_TRUE(blocks.Freed().empty()) << "the texts stay valid while the plug-in is loaded";
  DetachPlugIn();
  // Detach frees every owned block, in the order they were allocated.
  EXPECT_EQ(blocks.Freed(), owned);
  DetachPlugIn();
  EXPECT_EQ(blocks.Freed(), owned) << "nothing is freed twice";
}

// The hint is all the host shows of the parameters: it must name every one,
// in index order (a note in parentheses may follow a name).
TEST(ActionTableTest, EachHintNamesTheParametersInOrder) {
  for (const ActionRow& action : kActionTable) {
    const std::wstring hint = action.Hint;
    std::vector<std::wstring> hinted;
    // Names start after ": " and end at the next ", " or at the end of the hint, cut short at a
    // "(" before that end. For example, "X: A, B(n)" gives "A" (start 3, end 4), then "B" (start
    // 6, "(" at 7).
    for (size_t start = hint.find(L": ") + 2, end = 0; start < hint.size(); start = end + 2) {
      end = std::min(hint.find(L", ", start), hint.size());
      hinted.push_back(hint.substr(start, std::min(hint.find(L'(', start), end) - start));
    }
    std::vector<std::wstring> names;
    // The parameter names in index order, to be compared with what the hint lists.
    for (size_t i = 0; i < action.Params.Count; ++i) names.push_back(action.Params.Rows[i].Name);
    EXPECT_EQ(hinted, names) << testing::PrintToString(hint);
  }
}

}  // namespace
}  // namespace zel
