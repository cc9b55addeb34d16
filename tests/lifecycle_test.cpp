// The plug-in DLL as the host sees it: loaded by path, reached only through
// its seven exported names, registered through the host's callbacks, and
// unloaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/reference_host.h"
#include "tests/editor_fixture.h"
#include "tests/plugin_fixture.h"
#include "tests/support/block_watch.h"
#include "tests/support/import_hook.h"
#include "tests/support/resource_watch.h"
#include "tests/support/test_windows.h"
#include "zelmora/host_contract.h"

namespace {

// Every test loads its own copy of the library from beside the test program, after clearing the
// host's records, and reaches it only through Exports(). Unlike PluginTest, this fixture sets up
// no objects, clock or timer hooks.
class PlugInDllTest : public testing::Test {
 protected:
  void SetUp() override {
    // Clearing first means host::Host().Actions holds only what this test's plug-in registers.
    host::ResetHost();
    plugin_ = std::make_unique<host::PluginModule>(host::PluginPathBesideProgram());
    // An empty Error() means the module loaded. ASSERT ends the test here, so no later line calls
    // into a module that failed to load.
    ASSERT_EQ(plugin_->Error(), "");
  }
  const host::PluginExports& Plugin() const { return plugin_->Exports(); }

  std::unique_ptr<host::PluginModule> plugin_;
};

TEST_F(PlugInDllTest, DescribesItselfAndRegistersTheThreeActionsInOrder) {
  // ConnectPlugin runs the registration handshake and returns the texts the plug-in described
  // itself with. The actions it registered are collected in host::Host().Actions.
  const host::PlugInDescription description = host::ConnectPlugin(Plugin());
  EXPECT_EQ(description.Title, "Zelmora Zozarevo");
  EXPECT_FALSE(description.Author.empty());
  // find_first_of returns npos only when neither CR nor LF appears, which is what makes the author
  // text a single line.
  EXPECT_EQ(description.Author.find_first_of("\r\n"), std::string::npos) << "one line";
  EXPECT_EQ(description.Description,
            "Animate objects with easing, loops, opacity, scale & rotation (works with ZelOverlay)");

  const std::vector<host::RegisteredAction>& actions = host::Host().Actions;
  // ASSERT rather than EXPECT, because the loop below indexes actions[0] to actions[2].
  ASSERT_EQ(actions.size(), 3u);
  const struct {
    int Id;
    const char* Name;
    const char* Hint;
    int ParamCount;
  } expected[] = {
      {1, "zelAnimate", "Animate object: Target, FromXY, ToXY, DurationMs, Easing, PathType, PathData, FPS, CoordMode",
       9},
      {2, "zelStopAnimate", "Stop animation: Target, JumpToEnd(0/1)", 2},
      {3, "zelAnimateEx", "Effects: Target, Delay, Loops, PingPong, OnComplete, Opacity, Scale, Rotation", 8},
  };
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(actions[i].Id, expected[i].Id);
    EXPECT_EQ(actions[i].Name, expected[i].Name);
    EXPECT_EQ(actions[i].Hint, expected[i].Hint);
    EXPECT_EQ(actions[i].Reserved, 0);
    EXPECT_EQ(actions[i].ParamCount, expected[i].ParamCount);
    // There is one type code per parameter, each of them 1. For example, zelStopAnimate must
    // register exactly {1, 1}.
    EXPECT_EQ(actions[i].ParamTypeCodes, std::vector<unsigned char>(expected[i].ParamCount, 1));
  }
}

TEST_F(PlugInDllTest, NullTitleAddressStillFillsTheOtherTexts) {
  char* author = nullptr;
  char* description = nullptr;
  // Even with a null title address and a first argument of 0, the call returns 0 and still writes
  // both other pointers.
  EXPECT_EQ(Plugin().InitPlugIn(0, nullptr, &author, &description), 0);
  EXPECT_NE(author, nullptr);
  EXPECT_NE(description, nullptr);
}

// No host callbacks and no connection exist here, so every export must cope with an empty host.
TEST_F(PlugInDllTest, EntryPointsAnswerBeforeAnyRegistration) {
  char text[] = "Button1";
  char* params[] = {text, text, text, text, text, text, text, text, text};
  // Ids 0 and 4 lie just outside the three registered ids 1 to 3.
  for (int id : {0, 4}) {
    EXPECT_EQ(Plugin().ExecAction(id, params), 0);
    EXPECT_EQ(Plugin().EditAction(id, params), 0);
    EXPECT_EQ(params[0], text) << "an unknown action leaves its parameters alone";
  }
  for (int code : {0, 1, 2, 3}) EXPECT_EQ(Plugin().Message(code, 0), 0);
  EXPECT_EQ(Plugin().RegisterInterfaceAccess(nullptr), 0);
  EXPECT_EQ(Plugin().RegisterScriptProcessor(nullptr), 0);
  EXPECT_EQ(Plugin().RegisterPlugIn(nullptr, 0, 0, nullptr), 0);
  EXPECT_TRUE(host::Host().Actions.empty());
}

TEST_F(PlugInDllTest, UnloadingFreesExactlyTheTextsHandedToTheHost) {
  // BlockWatch watches the global-memory blocks of this module only. The ASSERT keeps the counts
  // below from passing vacuously when the watch could not be set up.
  BlockWatch blocks(plugin_->Handle());
  ASSERT_TRUE(blocks.Installed());
  host::ConnectPlugin(Plugin());
  const std::vector<HGLOBAL> handedOut = blocks.Allocated();
  // 9 = three description texts + two texts for each of the three actions.
  EXPECT_EQ(handedOut.size(), 9u) << "title, author line, description, and name and hint of each action";
  EXPECT_TRUE(blocks.Freed().empty());
  Plugin().Message(2, 0);
  plugin_->Unload();
  // Vector equality checks that the blocks are freed in the order they were handed out, and that
  // nothing else is freed. Live() being empty means no block outlives the module.
  EXPECT_EQ(blocks.Freed(), handedOut);
  EXPECT_TRUE(blocks.Live().empty());
}

// A host may unload the library without the shutdown message while
// animations run. The timer window must go with it: a timer message already
// due would otherwise reach a window procedure that is no longer there.
class UnloadTest : public PluginTest {};

TEST_F(UnloadTest, UnloadingWhileAnimationsRunDestroysTheTimerWindowAndNothingMovesAfterwards) {
  clock_.reset();  // the real clock, on the real timer
  HWND first = Object("First", 0, 0), second = Object("Second", 0, 100);
  Animate({"First", "", "300,0", "2000"});
  Animate({"Second", "", "300,100", "2000"});
  Effects({"Second", "", "-1", "1", "", "0,255"});
  // The wait lasts up to 5000 ms on the real timer, until each window has more than one recorded
  // position.
  ASSERT_TRUE(PumpMessagesUntil([&] { return PositionsOf(first).size() > 1 && PositionsOf(second).size() > 1; }, 5000))
      << "both move on the timer";
  Sleep(50);  // the next timer message is due
  plugin_->Unload();
  // A null handle from GetModuleHandleW means the DLL is no longer mapped in the process.
  EXPECT_EQ(GetModuleHandleW(L"Zelmora Zozarevo.dll"), nullptr) << "the library is gone";
  EXPECT_EQ(TimerWindow(), nullptr);
  // Clearing after the unload means only messages delivered during the 200 ms pump would show up.
  EventsOf(first).clear(), EventsOf(second).clear();
  PumpMessagesFor(200);
  EXPECT_TRUE(EventsOf(first).empty());
  EXPECT_TRUE(EventsOf(second).empty());
}

// These are the class names of the timer window and of the editor dialogs. They are looked up
// under the plug-in's own instance handle.
constexpr wchar_t kTimerClass[] = L"ZelmoraZozarevoHostClass";
constexpr wchar_t kEditorClass[] = L"ZelmoraZozarevoEditor";

bool ClassRegistered(HINSTANCE instance, const wchar_t* name) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  // GetClassInfoExW fails unless cbSize is set, and it succeeds only while a class of that name is
  // registered for that instance.
  return GetClassInfoExW(instance, name, &windowClass) != FALSE;
}

bool Received(HWND window, UINT message) {
  const std::vector<WindowEvent>& events = EventsOf(window);
  return std::any_of(events.begin(), events.end(), [&](const WindowEvent& e) { return e.Message == message; });
}

// How much the memory in use in the process's heaps grows over the last 45
// of 50 cycles.
SIZE_T HeapGrowthOverFiftyCycles(const std::function<void(int cycle)>& cycle) {
  // The baseline is taken after cycle index 4, so the growth covers the 45 cycles with index 5 to
  // 49.
  SIZE_T afterWarmUp = 0;
  for (int i = 0; i < 50; ++i) {
    cycle(i);
    if (i == 4) afterWarmUp = HeapBytesInUse();
  }
  // If heap use has fallen below the baseline, min makes the result 0 instead of wrapping the
  // unsigned SIZE_T around.
  return HeapBytesInUse() - std::min(afterWarmUp, HeapBytesInUse());
}

// A host that loads the plug-in, runs an endless ping-pong with every effect,
// opens an editor, and unloads the plug-in while the animation still runs.
TEST(PlugInReloadTest, FiftyCyclesOfLoadAnimateUnloadLeaveNoWindowClassOrMemoryBehind) {
  host::ResetHost();
  // One window is made before the count, reused in every cycle, and registered again after each
  // ResetHost.
  const UniqueWindow object = CreateRecordingChild(Stage(), 0, 0, 40, 40);
  const int windowsBefore = CountThreadWindows();
  const SIZE_T growth = HeapGrowthOverFiftyCycles([&](int cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    host::ResetHost();  // its logs grow with every registration
    host::Host().Objects["Box"] = object.get();
    // The module is local to the lambda, so every cycle loads a fresh copy of the library.
    host::PluginModule plugin(host::PluginPathBesideProgram());
    ASSERT_EQ(plugin.Error(), "");
    const HINSTANCE instance = plugin.Handle();
    host::ConnectPlugin(plugin.Exports());
    EventsOf(object.get()).clear();
    host::RunAction(plugin.Exports(), 1, {"Box", "0,0", "100,0", "40"});
    // The action 3 parameters are delay 0, loops -1, ping-pong 1, no completion script, opacity 0
    // to 255, scale 1 to 1.5 and rotation 0 to 90, so all three effects send messages.
    host::RunAction(plugin.Exports(), 3, {"Box", "0", "-1", "1", "", "0,255", "1,1.5", "0,90"});
    EXPECT_TRUE(PumpMessagesUntil(
        [&] {
          return PositionsOf(object.get()).size() >= 3 && Received(object.get(), WM_ANIM_OPACITY) &&
                 Received(object.get(), WM_ANIM_ROTATION);
        },
        5000))
        << "moves, fades and turns";
    // Opening an editor and closing it is what registers the editor class checked next.
    EditWithSteps(plugin.Exports(), 2, {"Box"}, RequestClose);
    EXPECT_TRUE(ClassRegistered(instance, kTimerClass));
    EXPECT_TRUE(ClassRegistered(instance, kEditorClass));

    plugin.Unload();
    // After the unload, no timer window remains on the thread, neither class is registered and the
    // thread's window count is back to where it started.
    EXPECT_EQ(FindThreadWindow(kTimerClass, nullptr), nullptr);
    EXPECT_FALSE(ClassRegistered(instance, kTimerClass));
    EXPECT_FALSE(ClassRegistered(instance, kEditorClass));
    EXPECT_EQ(CountThreadWindows(), windowsBefore);
  });
  std::printf("heap memory in use grew by %zu bytes over 45 cycles\n", static_cast<size_t>(growth));
  EXPECT_LE(growth, kHeapMemorySlack);
}

// Reports on stderr every call the plug-in makes after the marker: at process
// exit it must touch no window and free nothing.
void Report(const char* text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}
// Each hook only writes its own name and returns success without calling the real function. Any
// such call at exit therefore adds text after the marker.
BOOL WINAPI ReportDestroyWindow(HWND) {
  Report(" DestroyWindow");
  return TRUE;
}
BOOL WINAPI ReportKillTimer(HWND, UINT_PTR) {
  Report(" KillTimer");
  return TRUE;
}
BOOL WINAPI ReportUnregisterClass(LPCWSTR, HINSTANCE) {
  Report(" UnregisterClassW");
  return TRUE;
}
// GlobalFree returns null on success, so the stub reports success as well.
HGLOBAL WINAPI ReportGlobalFree(HGLOBAL) {
  Report(" GlobalFree");
  return nullptr;
}
void WINAPI ReportReleaseActCtx(HANDLE) { Report(" ReleaseActCtx"); }

template <typename Function>
const void* Hook(Function* function) {
  return reinterpret_cast<const void*>(function);
}

// This runs in EXPECT_EXIT's child process. The window is released, and the module and hooks are
// created with new and never deleted, so no destructor runs Unload or removes a hook before
// ExitProcess.
[[noreturn]] void EndTheProcessWhileAnimating() {
  host::ResetHost();
  host::Host().Objects["Box"] = CreateRecordingChild(Stage(), 0, 0, 40, 40).release();
  auto* plugin = new host::PluginModule(host::PluginPathBesideProgram());
  host::ConnectPlugin(plugin->Exports());
  host::RunAction(plugin->Exports(), 1, {"Box", "0,0", "100,0", "40"});
  host::RunAction(plugin->Exports(), 3, {"Box", "0", "-1", "1"});
  EditWithSteps(plugin->Exports(), 2, {"Box"}, RequestClose);  // makes the editors' activation context
  const HMODULE module = plugin->Handle();
  const ImportHook* hooks[] = {new ImportHook(module, "user32.dll", "DestroyWindow", Hook(&ReportDestroyWindow)),
                               new ImportHook(module, "user32.dll", "KillTimer", Hook(&ReportKillTimer)),
                               new ImportHook(module, "user32.dll", "UnregisterClassW", Hook(&ReportUnregisterClass)),
                               new ImportHook(module, "kernel32.dll", "GlobalFree", Hook(&ReportGlobalFree)),
                               new ImportHook(module, "kernel32.dll", "ReleaseActCtx", Hook(&ReportReleaseActCtx))};
  // A missing hook is reported before the marker, so stderr no longer matches and the test fails.
  for (const ImportHook* hook : hooks)
    if (!hook->Installed()) Report("a hook is missing ");
  Report("exiting:");
  ExitProcess(0);
}

TEST(PlugInExitTest, ProcessExitTouchesNoWindowAndFreesNothing) {
  // The regex is anchored at both ends, so stderr must be exactly "exiting:" and the exit code
  // must be 0.
  EXPECT_EXIT(EndTheProcessWhileAnimating(), testing::ExitedWithCode(0), "^exiting:$");
}

}  // namespace
