// The three editor dialogs, driven as a user drives them: opened through the
// plug-in's nbEditAction by the reference host, inspected and operated from
// inside their own modal loop.
#include <algorithm>
#include <cwctype>
#include <string>
#include <tuple>
#include <vector>

#include "tests/editor_fixture.h"
#include "tests/plugin_fixture.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/import_hook.h"
#include "tests/support/resource_watch.h"
#include "tests/support/screenshot.h"

namespace {

// Controls of the motion editor by position.
enum {
  // Positions are row indices in the motion editor's table in kLayouts. Row 0 is the Target label,
  // so the Target edit is 1, and OK and Cancel are the last two rows, 21 and 22. Target and Pick
  // sit at 1 and 2 in all three editors, which the pick test relies on. The other editors'
  // controls appear below as plain numbers.
  kTarget = 1,
  kPick = 2,
  kUseCurrent = 3,
  kFrom = 5,
  kTo = 7,
  kEasing = 12,
  kPath = 14,
  kPathData = 16,
  kFps = 18,
  kCoordMode = 20,
  kOk = 21,
  kCancel = 22
};

// Fixture that drives one editor at a time through the plug-in that PluginTest loads.
class EditorTest : public PluginTest {
 protected:
  // Opens editor actionId through the reference host with params as the action's texts and runs
  // steps with the dialog's handle from inside its modal loop. It returns what the host saw:
  // Result, the Texts after the call and which of them were Written. In every use here the steps,
  // or a timer they start, close the dialog.
  host::EditOutcome Edit(int actionId, const std::vector<std::string>& params,
                         const std::function<void(HWND dialog)>& steps) {
    return EditWithSteps(Plugin(), actionId, params, steps);
  }

  static std::vector<std::string> Unwritten(size_t count) { return std::vector<std::string>(count); }
};

// Class names as GetClassNameW reports them for the standard controls, compared exactly, case
// included.
const wchar_t* const kLabel = L"Static";
const wchar_t* const kEdit = L"Edit";
const wchar_t* const kCombo = L"ComboBox";
const wchar_t* const kButton = L"Button";

// One expected child control. Position and size are in units at 96 DPI and are scaled with MulDiv
// for the DPI under test. A null Caption skips the text check, as for edits, and Items is compared
// only for combo boxes.
struct ControlRow {
  const wchar_t* ClassName;
  const wchar_t* Caption;  // checked for labels, buttons and check boxes
  int X, Y, Width, Height;
  std::vector<std::wstring> Items = {};  // a list's, all of them in order
};

// One editor's expected dialog: the client size in the same 96-DPI units, the controls in index
// order, the row of the Cancel button that closes it, and the texts it opens with, so the saved
// screenshot shows filled fields.
struct LayoutCase {
  int ActionId;
  int ClientWidth, ClientHeight;
  std::vector<ControlRow> Controls;
  int CancelIndex;
  std::vector<std::string> Params;  // filled in, for the screenshot
  const wchar_t* Screenshot;
};

// A class name longer than 31 characters comes back truncated, which matters only for classes that
// are not in the tables.
std::wstring ClassOf(HWND window) {
  wchar_t className[32] = {};
  GetClassNameW(window, className, 32);
  return className;
}

// Each item's length is asked for first and the buffer is made one longer for the terminator.
// CB_GETLBTEXT returns the characters copied without it, so the resize drops the terminator:
// "Linear" gets a buffer of 7 and ends at 6.
std::vector<std::wstring> ItemsOf(HWND list) {
  std::vector<std::wstring> items;
  const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring item(static_cast<size_t>(SendMessageW(list, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    item.resize(static_cast<size_t>(SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
    items.push_back(item);
  }
  return items;
}

// The screen's DPI as the plug-in reads it.
int ScreenDpi = 96;

// Takes the place of the plug-in's own GetDeviceCaps import in the layout test. The two
// logical-DPI indices report ScreenDpi and every other index goes to the real function, so only
// the plug-in sees the chosen DPI.
int WINAPI DeviceCapsAtScreenDpi(HDC dc, int index) {
  return index == LOGPIXELSX || index == LOGPIXELSY ? ScreenDpi : GetDeviceCaps(dc, index);
}

// Names the parameter in gtest's failure output by its editor instead of a dump of the struct's
// bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << "editor " << c.ActionId; }

// Each parameter pairs one layout with one screen DPI.
class EditorLayoutTest : public EditorTest, public testing::WithParamInterface<std::tuple<LayoutCase, int>> {};

TEST_P(EditorLayoutTest, ShowsItsControlsInOrderAtTheirPlacesScaledToTheScreensDpi) {
  const auto& [c, dpi] = GetParam();
  // Set before the hook is installed and before the dialog opens, so the plug-in reads this DPI
  // when it lays out the controls.
  ScreenDpi = dpi;
  const ImportHook dpiHook(plugin_->Handle(), "gdi32.dll", "GetDeviceCaps",
                           reinterpret_cast<const void*>(&DeviceCapsAtScreenDpi));
  ASSERT_TRUE(dpiHook.Installed());
  // MulDiv rounds to nearest: at 144 DPI a row 22 high becomes 33, and 45 becomes 67.5, rounded to
  // 68.
  const auto scaled = [dpi = dpi](int units) { return MulDiv(units, dpi, 96); };
  const host::EditOutcome outcome = Edit(c.ActionId, c.Params, [&](HWND dialog) {
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, scaled(c.ClientWidth));
    EXPECT_EQ(client.bottom, scaled(c.ClientHeight));
    RECT frame{};
    GetWindowRect(dialog, &frame);
    // The dialog is centred on the primary screen, clamped at 0 on each axis when the frame is
    // larger than the screen.
    EXPECT_EQ(frame.left, std::max(0L, (GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2)) << "centred";
    EXPECT_EQ(frame.top, std::max(0L, (GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2));
    // A fixed-size frame with no minimize box, maximize box or sizing border, yet it keeps a
    // system menu.
    EXPECT_EQ(GetWindowLongW(dialog, GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    EXPECT_NE(GetWindowLongW(dialog, GWL_STYLE) & WS_SYSMENU, 0);
    int childCount = 0;
    bool belowALabel = false;
    // Walks the children in Z order, top first. Every non-label must come before every label: once
    // a label has been passed, a later non-label would lie beneath a label that may overlap it.
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      ++childCount;
      EXPECT_GE(IndexOf(child), 0) << "no control carries IDOK or IDCANCEL, which Enter and Esc report";
      const bool label = ClassOf(child) == kLabel;
      EXPECT_TRUE(label || !belowALabel) << "control " << IndexOf(child) << " lies under a label that may cover it";
      belowALabel |= label;
    }
    // The dialog holds exactly the table's controls.
    EXPECT_EQ(childCount, static_cast<int>(c.Controls.size())) << "no further control";
    for (size_t i = 0; i < c.Controls.size(); ++i) {
      const ControlRow& row = c.Controls[i];
      // ControlAt finds a control by table index. That index need not be its Z-order position,
      // since the table interleaves labels with the controls they name.
      HWND control = ControlAt(dialog, static_cast<int>(i));
      ASSERT_NE(control, nullptr) << "control " << i;
      EXPECT_EQ(ClassOf(control), row.ClassName) << "control " << i;
      if (row.Caption != nullptr) {
        EXPECT_EQ(TextOf(control), row.Caption) << "control " << i;
      }
      if (std::wstring(row.ClassName) == kCombo) {
        EXPECT_EQ(ItemsOf(control), row.Items) << "control " << i;
      }
      const RECT rect = ClientRectOf(control);
      EXPECT_EQ(rect.left, scaled(row.X)) << "control " << i;
      EXPECT_EQ(rect.top, scaled(row.Y)) << "control " << i;
      EXPECT_EQ(rect.right - rect.left, scaled(row.Width)) << "control " << i;
      if (std::wstring(row.ClassName) != kCombo) {  // a list's height is its selection field's
        EXPECT_EQ(rect.bottom - rect.top, scaled(row.Height)) << "control " << i;
      }
    }
    // One screenshot per editor, taken only in the 96-DPI run, so the 144 run does not overwrite
    // it.
    if (dpi == 96) SaveWindowPng(dialog, ScreenshotFolder() + c.Screenshot);
    // Cancel closes without writing, so the host sees result 0 at either DPI.
    Click(ControlAt(dialog, c.CancelIndex));
  });
  EXPECT_EQ(outcome.Result, 0);
}

// The three editors' tables, by action id. Each Params list matches the parameter count used
// elsewhere: 9 for the motion editor, 2 for the stop editor and 8 for the effects editor.
const LayoutCase kLayouts[] = {
    {1,
     520,
     310,
     {{kLabel, L"Target:", 12, 14, 70, 20},
      {kEdit, nullptr, 90, 10, 320, 22},
      {kButton, L"Pick...", 420, 10, 85, 22},
      {kButton, L"Use current position as start", 90, 45, 240, 20},
      {kLabel, L"FromXY:", 12, 74, 70, 20},
      {kEdit, nullptr, 90, 70, 150, 22},
      {kLabel, L"ToXY:", 12, 104, 70, 20},
      {kEdit, nullptr, 90, 100, 150, 22},
      {kLabel, L"Duration:", 12, 134, 80, 20},
      {kEdit, nullptr, 90, 130, 150, 22},
      {kLabel, L"ms", 245, 134, 60, 20},
      {kLabel, L"Easing:", 12, 164, 70, 20},
      {kCombo, nullptr, 90, 160, 150, 22, {L"Linear", L"EaseIn", L"EaseOut", L"EaseInOut"}},
      {kLabel, L"Path:", 12, 194, 70, 20},
      {kCombo, nullptr, 90, 190, 150, 22, {L"Line", L"QuadBezier", L"CubicBezier"}},
      {kLabel, L"PathData:", 260, 194, 90, 20},
      {kEdit, nullptr, 340, 190, 165, 22},
      {kLabel, L"FPS:", 12, 224, 70, 20},
      {kEdit, nullptr, 90, 220, 150, 22},
      {kLabel, L"CoordMode:", 260, 224, 90, 20},
      {kCombo, nullptr, 340, 220, 165, 22, {L"ParentClient", L"Screen"}},
      {kButton, L"OK", 320, 262, 90, 28},
      {kButton, L"Cancel", 415, 262, 90, 28}},
     22,
     {"Button1", "", "300,200", "1000", "EaseOut", "QuadBezier", "150,40", "60", "ParentClient"},
     L"animate-editor.png"},
    {2,
     420,
     140,
     {{kLabel, L"Target:", 12, 14, 70, 20},
      {kEdit, nullptr, 90, 10, 250, 22},
      {kButton, L"Pick", 350, 10, 55, 22},
      {kButton, L"Jump to end position", 90, 45, 220, 20},
      {kButton, L"OK", 230, 85, 80, 26},
      {kButton, L"Cancel", 315, 85, 80, 26}},
     5,
     {"Button1", "1"},
     L"stop-editor.png"},
    {3,
     460,
     370,
     {{kLabel, L"Target:", 12, 14, 80, 20},
      {kEdit, nullptr, 110, 10, 240, 22},
      {kButton, L"Pick...", 360, 10, 85, 22},
      {kLabel, L"Delay:", 12, 48, 80, 20},
      {kEdit, nullptr, 110, 44, 100, 22},
      {kLabel, L"ms", 215, 48, 30, 20},
      {kLabel, L"Loops:", 12, 82, 80, 20},
      {kEdit, nullptr, 110, 78, 100, 22},
      {kLabel, L"(-1=infinite, 0=once, N=N times)", 215, 82, 220, 20},
      {kButton, L"PingPong (reverse each loop)", 110, 112, 250, 20},
      {kLabel, L"OnComplete:", 12, 146, 80, 20},
      {kEdit, nullptr, 110, 142, 240, 22},
      {kLabel, L"(sub name)", 355, 146, 90, 20},
      {kLabel, L"Opacity:", 12, 180, 80, 20},
      {kEdit, nullptr, 110, 176, 150, 22},
      {kLabel, L"(from,to  e.g. 0,255)", 265, 180, 180, 20},
      {kLabel, L"Scale:", 12, 214, 80, 20},
      {kEdit, nullptr, 110, 210, 150, 22},
      {kLabel, L"(from,to  e.g. 0.5,1.0)", 265, 214, 180, 20},
      {kLabel, L"Rotation:", 12, 248, 80, 20},
      {kEdit, nullptr, 110, 244, 150, 22},
      {kLabel, L"(from,to deg e.g. 0,360)", 265, 248, 180, 20},
      {kButton, L"OK", 260, 284, 90, 28},
      {kButton, L"Cancel", 355, 284, 90, 28}},
     23,
     {"Button1", "250", "-1", "1", "Bounced", "0,255", "0.5,1.0", "0,360"},
     L"effects-editor.png"}};

// Three layouts at two DPIs give six cases; 144 is 150 percent of 96.
INSTANTIATE_TEST_SUITE_P(Dialogs, EditorLayoutTest,
                         testing::Combine(testing::ValuesIn(kLayouts), testing::Values(96, 144)));

// The keyboard goes to the active window, which a window shown by another
// test process takes away: CTest runs these tests alone.
class EditorKeyboardTest : public EditorTest {};

// The controls that take input, in table order, for these parameters.
struct TabCase {
  // TabStops lists control indices in the order focus must visit them. Labels and disabled
  // controls are left out.
  int ActionId;
  std::vector<std::string> Params;
  std::vector<int> TabStops;
};

// In the first motion case FromXY is empty, so Use current is checked and FromXY (5) is skipped,
// and the Line path disables PathData (16). Giving a FromXY and a QuadBezier path brings both
// back. For the effects editor the stops are the edits, the Pick and PingPong buttons, OK and
// Cancel.
TEST_F(EditorKeyboardTest, FocusStartsOnTheFirstInputAndTabWalksTheEnabledInputsInTableOrder) {
  const TabCase cases[] = {
      {1, {}, {1, 2, 3, kTo, 9, kEasing, kPath, kFps, kCoordMode, kOk, kCancel}},  // FromXY and PathData disabled
      {1,
       {"B", "1,2", "", "", "", "QuadBezier"},
       {1, 2, 3, kFrom, kTo, 9, kEasing, kPath, kPathData, kFps, kCoordMode, kOk, kCancel}},
      {2, {}, {1, 2, 3, 4, 5}},
      {3, {}, {1, 2, 4, 7, 9, 11, 14, 17, 20, 22, 23}},
  };
  for (const TabCase& c : cases) {
    // Tab once round and on to the first again, then Shift+Tab back round.
    std::vector<int> focused;
    std::vector<std::function<void(HWND)>> steps;
    // One step per recorded focus: the first N steps press Tab and the next N press Shift+Tab,
    // where N is the number of stops. Each step records focus before it presses its key.
    for (size_t i = 0; i < 2 * c.TabStops.size(); ++i)
      steps.push_back([&focused, shift = i >= c.TabStops.size()](HWND dialog) {
        // Each step activates the dialog first, since the keyboard goes only to the active window.
        Activate(dialog);
        focused.push_back(IndexOf(GetFocus()));
        PressKey(VK_TAB, shift);
      });
    // The last step records where the final Shift+Tab left focus and closes the dialog.
    steps.push_back([&](HWND dialog) {
      Activate(dialog);
      focused.push_back(IndexOf(GetFocus()));
      RequestClose(dialog);
    });
    EXPECT_TRUE(
        WithDialogSteps(EditorOf(c.ActionId).Title, steps, [&] { host::EditAction(Plugin(), c.ActionId, c.Params); }));
    // For the stop editor's stops 1 to 5 the record is 1 2 3 4 5, then 1 after Tab wraps, then 5 4
    // 3 2 going back, and 1 at the end. That is the stops, the first stop again, and the stops
    // reversed.
    std::vector<int> expected = c.TabStops;
    expected.push_back(c.TabStops.front());
    expected.insert(expected.end(), c.TabStops.rbegin(), c.TabStops.rend());
    EXPECT_EQ(focused, expected) << "editor " << c.ActionId;
  }
}

// Each case names an editor, the edit typed into and that edit's parameter index. ToXY is the
// motion editor's third text, Target the stop editor's first and OnComplete the effects editor's
// fifth.
TEST_F(EditorKeyboardTest, EnterConfirmsLikeOkAndEscWritesNothing) {
  const struct {
    int ActionId;
    int Field;
    size_t Param;
  } cases[] = {{1, kTo, 2}, {2, kTarget, 0}, {3, 11, 4}};
  for (const auto& c : cases) {
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
      const host::EditOutcome outcome = Edit(c.ActionId, {"B", "1"}, [&](HWND dialog) {
        Activate(dialog);
        SetFocus(ControlAt(dialog, c.Field));
        Type(ControlAt(dialog, c.Field), L"typed");
        PressKey(key);
      });
      // Enter must act like OK: result 1, the typed text in its parameter and every parameter
      // written. Esc must act like Cancel: result 0 and nothing written.
      if (key == VK_RETURN) {
        EXPECT_EQ(outcome.Result, 1) << "editor " << c.ActionId;
        EXPECT_EQ(outcome.Texts[c.Param], "typed") << "editor " << c.ActionId;
        EXPECT_EQ(outcome.Written, std::vector<bool>(outcome.Written.size(), true)) << "editor " << c.ActionId;
      } else {
        EXPECT_EQ(outcome.Result, 0) << "editor " << c.ActionId;
        EXPECT_EQ(outcome.Written, std::vector<bool>(outcome.Written.size(), false)) << "editor " << c.ActionId;
      }
    }
  }
}

TEST_F(EditorKeyboardTest, EnterPressesTheButtonThatTabReached) {
  // Focus opens on the first input, so one Shift+Tab wraps back to the last stop, Cancel.
  const auto backToCancel = [](HWND dialog) {
    Activate(dialog);
    PressKey(VK_TAB, true);  // from the first control back round to Cancel
  };
  const auto enter = [](HWND dialog) {
    Activate(dialog);
    EXPECT_EQ(GetFocus(), ControlAt(dialog, kCancel));
    PressKey(VK_RETURN);
  };
  const std::vector<std::function<void(HWND)>> steps = {backToCancel, enter};
  host::EditOutcome outcome;
  EXPECT_TRUE(WithDialogSteps(EditorOf(1).Title, steps, [&] { outcome = host::EditAction(Plugin(), 1, {"B"}); }));
  EXPECT_EQ(outcome.Result, 0);
  // Enter on Cancel presses Cancel rather than OK, so none of the motion editor's nine texts is
  // written.
  EXPECT_EQ(outcome.Written, std::vector<bool>(9, false));
}

// The file of the module whose code handles the window's class.
std::wstring ClassProcedureModule(HWND window) {
  // Maps the address of the window class's procedure to the module holding that code. The
  // unchanged-refcount flag means no FreeLibrary is owed. If the lookup fails, module stays null
  // and the file name is the executable's. Lowercasing lets the callers search for fixed lowercase
  // fragments.
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(GetClassLongPtrW(window, GCLP_WNDPROC)), &module);
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(module, path, MAX_PATH);
  std::wstring lower(path);
  std::transform(lower.begin(), lower.end(), lower.begin(), towlower);
  return lower;
}

// Every control's class procedure must come from a side-by-side comctl32 in the WinSxS store. A
// button that the host side creates on the stage during the same modal loop must get user32's
// procedure, so the plug-in's common-controls context is not active in code it calls back.
TEST_F(EditorTest, ControlsAreVersionSixCommonControlsWhileTheHostKeepsItsOwn) {
  for (int actionId : {1, 2, 3}) {
    Edit(actionId, {}, [&](HWND dialog) {
      for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
        const std::wstring module = ClassProcedureModule(control);
        EXPECT_NE(module.find(L"\\winsxs\\"), std::wstring::npos) << module;
        EXPECT_NE(module.find(L"common-controls"), std::wstring::npos) << module;
        EXPECT_NE(module.find(L"\\comctl32.dll"), std::wstring::npos) << module;
      }
      // Code of the host that the dialog's loop runs is outside the plug-in's context.
      const UniqueWindow hostButton(
          CreateWindowExW(0, L"Button", L"", WS_CHILD, 0, 0, 10, 10, Stage(), nullptr, nullptr, nullptr));
      EXPECT_NE(ClassProcedureModule(hostButton.get()).find(L"\\user32.dll"), std::wstring::npos);
      RequestClose(dialog);
    });
  }
}

// With no texts, defaults fill the lists and FPS and Use current is checked. OK then writes all
// nine texts, including the empty Target and coordinates.
TEST_F(EditorTest, MotionEditorFillsDefaultsOnlyForEmptyTexts) {
  const host::EditOutcome outcome = Edit(1, {}, [](HWND dialog) {
    EXPECT_EQ(SelectedItem(ControlAt(dialog, kEasing)), L"Linear");
    EXPECT_EQ(SelectedItem(ControlAt(dialog, kPath)), L"Line");
    EXPECT_EQ(TextOf(ControlAt(dialog, kFps)), L"60");
    EXPECT_EQ(SelectedItem(ControlAt(dialog, kCoordMode)), L"ParentClient");
    EXPECT_TRUE(IsBoxChecked(ControlAt(dialog, kUseCurrent)));
    EXPECT_FALSE(IsWindowEnabled(ControlAt(dialog, kFrom)));
    EXPECT_FALSE(IsWindowEnabled(ControlAt(dialog, kPathData)));
    Click(ControlAt(dialog, kOk));
  });
  EXPECT_EQ(outcome.Result, 1);
  EXPECT_EQ(outcome.Texts, (std::vector<std::string>{"", "", "", "", "Linear", "Line", "", "60", "ParentClient"}));
  EXPECT_EQ(outcome.Written, std::vector<bool>(9, true));

  // With blank texts, a blank FromXY still checks Use current and is written empty, although the
  // field shows the spaces. Blank list texts select nothing and are written empty. An FPS of two
  // spaces gets no default and is written as it stands.
  const host::EditOutcome spaces = Edit(1, {"Button1", "  ", "1,2", "100", " ", " ", "", "  ", " "}, [](HWND dialog) {
    EXPECT_TRUE(IsBoxChecked(ControlAt(dialog, kUseCurrent)));
    EXPECT_EQ(TextOf(ControlAt(dialog, kFrom)), L"  ") << "disabled, still showing the spaces";
    EXPECT_EQ(SelectedItem(ControlAt(dialog, kEasing)), L"");
    EXPECT_EQ(TextOf(ControlAt(dialog, kFps)), L"  ");
    Click(ControlAt(dialog, kOk));
  });
  EXPECT_EQ(spaces.Texts, (std::vector<std::string>{"Button1", "", "1,2", "100", "", "", "", "  ", ""}));
}

// Items match only as whole names, in any case. A prefix, a substring or a leading space selects
// nothing and writes empty.
TEST_F(EditorTest, ListsSelectWholeItemsWithoutRegardToCase) {
  const struct {
    const char* Easing;
    const wchar_t* Selected;
    const char* Written;
  } cases[] = {{"easeout", L"EaseOut", "EaseOut"},
               {"EASEINOUT", L"EaseInOut", "EaseInOut"},
               {"in", L"", ""},
               {" Linear", L"", ""},
               {"Ease", L"", ""}};
  for (const auto& c : cases) {
    // "cubic" is no Path item, so Path writes empty and PathData stays disabled; "screen" selects
    // and writes Screen.
    const host::EditOutcome outcome = Edit(1, {"B", "", "", "", c.Easing, "cubic", "", "", "screen"}, [&](HWND d) {
      EXPECT_EQ(SelectedItem(ControlAt(d, kEasing)), c.Selected) << c.Easing;
      EXPECT_EQ(SelectedItem(ControlAt(d, kPath)), L"") << "the short cubic name is no item";
      EXPECT_FALSE(IsWindowEnabled(ControlAt(d, kPathData)));
      EXPECT_EQ(SelectedItem(ControlAt(d, kCoordMode)), L"Screen");
      Click(ControlAt(d, kOk));
    });
    EXPECT_EQ(outcome.Texts[4], c.Written) << c.Easing;
    EXPECT_EQ(outcome.Texts[5], "");
    EXPECT_EQ(outcome.Texts[8], "Screen");
  }
}

// The first open shows that PathData's state comes from the trimmed path text, while the list's
// selection needs the exact item.
TEST_F(EditorTest, PathDataFollowsThePath) {
  Edit(1, {"B", "", "", "", "", " QuadBezier ", "5,5"}, [](HWND d) {
    EXPECT_TRUE(IsWindowEnabled(ControlAt(d, kPathData))) << "the opening test trims";
    EXPECT_EQ(SelectedItem(ControlAt(d, kPath)), L"") << "but the list does not";
    Click(ControlAt(d, kCancel));
  });
  // Switching from Line to a Bezier path keeps PathData's text, switching to Line empties it, and
  // a Bezier chosen after that starts empty.
  const host::EditOutcome outcome = Edit(1, {"B", "", "", "", "", "Line", "1,2"}, [](HWND d) {
    HWND pathData = ControlAt(d, kPathData);
    EXPECT_FALSE(IsWindowEnabled(pathData));
    EXPECT_EQ(TextOf(pathData), L"1,2");
    Choose(ControlAt(d, kPath), L"QuadBezier");
    EXPECT_TRUE(IsWindowEnabled(pathData));
    EXPECT_EQ(TextOf(pathData), L"1,2");
    Choose(ControlAt(d, kPath), L"Line");
    EXPECT_FALSE(IsWindowEnabled(pathData));
    EXPECT_EQ(TextOf(pathData), L"");
    Choose(ControlAt(d, kPath), L"CubicBezier");
    EXPECT_TRUE(IsWindowEnabled(pathData));
    EXPECT_EQ(TextOf(pathData), L"");
    Type(pathData, L"1,2,3,4");
    Click(ControlAt(d, kOk));
  });
  EXPECT_EQ(outcome.Texts[5], "CubicBezier");
  EXPECT_EQ(outcome.Texts[6], "1,2,3,4");

  const host::EditOutcome untouched =
      Edit(1, {"B", "", "", "", "", "Line", "1,2"}, [](HWND d) { Click(ControlAt(d, kOk)); });
  EXPECT_EQ(untouched.Texts[6], "1,2") << "a disabled field is written as it stands";
}

// A given FromXY leaves Use current unchecked. Checking it empties and disables FromXY. Unchecking
// enables the field again but does not bring back the old text.
TEST_F(EditorTest, UseCurrentPositionEmptiesAndDisablesFromXY) {
  const host::EditOutcome outcome = Edit(1, {"B", "10,20"}, [](HWND d) {
    HWND box = ControlAt(d, kUseCurrent), from = ControlAt(d, kFrom);
    EXPECT_FALSE(IsBoxChecked(box));
    EXPECT_TRUE(IsWindowEnabled(from));
    Click(box);
    EXPECT_FALSE(IsWindowEnabled(from));
    EXPECT_EQ(TextOf(from), L"");
    Click(box);
    EXPECT_TRUE(IsWindowEnabled(from));
    EXPECT_EQ(TextOf(from), L"") << "unchecking keeps the emptied text";
    Type(from, L"5,6");
    Click(ControlAt(d, kOk));
  });
  EXPECT_EQ(outcome.Texts[1], "5,6");
}

// An empty host answer leaves the Target field as it is; a non-empty one replaces it. Each Pick
// sends interface request 1 with the field's text at that moment, so the last request, made before
// the answer arrived, carries Old.
TEST_F(EditorTest, PickReplacesTheTargetOnlyWithAnAnswer) {
  for (int actionId : {1, 2, 3}) {
    host::Host().PickAnswer = "";
    const host::EditOutcome kept = Edit(actionId, {"Old"}, [](HWND d) {
      Click(ControlAt(d, kPick));
      EXPECT_EQ(TextOf(ControlAt(d, kTarget)), L"Old") << "no answer leaves the field";
      host::Host().PickAnswer = "Button7";
      Click(ControlAt(d, kPick));
      EXPECT_EQ(TextOf(ControlAt(d, kTarget)), L"Button7");
      RequestClose(d);
    });
    EXPECT_EQ(kept.Result, 0);
    EXPECT_EQ(host::Host().InterfaceRequests.back().Command, 1);
    EXPECT_EQ(host::Host().InterfaceRequests.back().Text, "Old") << "the field's text goes to the host";
  }
}

// Each editor is left both by Cancel and by the window's close request after typing into control
// 1, and neither way writes any text.
TEST_F(EditorTest, CancelAndCloseWriteNothing) {
  for (int actionId : {1, 2, 3}) {
    for (bool close : {false, true}) {
      const std::vector<std::string> params = {"B", "1", "2", "3"};
      const host::EditOutcome outcome = Edit(actionId, params, [&](HWND d) {
        Type(ControlAt(d, 1), L"changed");
        if (close)
          RequestClose(d);
        else
          Click(ControlAt(d, EditorOf(actionId).Cancel));
      });
      EXPECT_EQ(outcome.Result, 0);
      EXPECT_EQ(outcome.Written, std::vector<bool>(outcome.Written.size(), false)) << actionId;
    }
  }
}

// The box's checked state follows the text's integer value: 1.9 checks it, 0.9 does not, and 2^32
// still counts as nonzero. The editor writes the state back as 1 or 0, whatever the text was. In
// the stop editor the box is 3 and OK is 4; in the effects editor they are 9 and 22.
TEST_F(EditorTest, CheckBoxesShowTheTextsIntegerValue) {
  const struct {
    const char* Text;
    bool Checked;
  } cases[] = {{"2", true},    {"-1", true},   {"1.9", true}, {"  1", true}, {"$10", true}, {"4294967296", true},
               {"0.9", false}, {"yes", false}, {"", false},   {"0", false},  {"\t0", false}};
  for (const auto& c : cases) {
    const host::EditOutcome stop = Edit(2, {"B", c.Text}, [&](HWND d) {
      EXPECT_EQ(IsBoxChecked(ControlAt(d, 3)), c.Checked) << "JumpToEnd " << c.Text;
      Click(ControlAt(d, 4));
    });
    EXPECT_EQ(stop.Texts, (std::vector<std::string>{"B", c.Checked ? "1" : "0"})) << c.Text;
    const host::EditOutcome effects = Edit(3, {"B", "", "", c.Text}, [&](HWND d) {
      EXPECT_EQ(IsBoxChecked(ControlAt(d, 9)), c.Checked) << "PingPong " << c.Text;
      Click(ControlAt(d, 22));
    });
    EXPECT_EQ(effects.Texts[3], c.Checked ? "1" : "0") << c.Text;
  }
}

// With no texts, Delay and Loops show 0 and OK writes all eight texts, PingPong as 0. With texts
// given, a blank Delay is kept, clicking the checked box writes 0, and OnComplete takes what was
// typed.
TEST_F(EditorTest, EffectsEditorDefaultsDelayAndLoopsAndRewritesEverything) {
  const host::EditOutcome outcome = Edit(3, {}, [](HWND d) {
    EXPECT_EQ(TextOf(ControlAt(d, 4)), L"0");
    EXPECT_EQ(TextOf(ControlAt(d, 7)), L"0");
    EXPECT_FALSE(IsBoxChecked(ControlAt(d, 9)));
    Click(ControlAt(d, 22));
  });
  EXPECT_EQ(outcome.Result, 1);
  EXPECT_EQ(outcome.Texts, (std::vector<std::string>{"", "0", "0", "0", "", "", "", ""}));
  EXPECT_EQ(outcome.Written, std::vector<bool>(8, true));

  const host::EditOutcome typed = Edit(3, {"B", " ", "3", "1", "Done", "0,255", "1,2", "0,360"}, [](HWND d) {
    EXPECT_EQ(TextOf(ControlAt(d, 4)), L" ") << "spaces get no default";
    Click(ControlAt(d, 9));
    Type(ControlAt(d, 11), L"Next");
    Click(ControlAt(d, 22));
  });
  EXPECT_EQ(typed.Texts, (std::vector<std::string>{"B", " ", "3", "0", "Next", "0,255", "1,2", "0,360"}));
}

// Ids outside 1 to 3 open no editor window, return 0 and write neither of the two texts.
TEST_F(EditorTest, UnknownIdsOpenNoWindow) {
  for (int id : {0, 4, -1}) {
    bool opened = false;
    const host::EditOutcome outcome = host::EditAction(Plugin(), id, {"B", "1"});
    opened = FindThreadWindow(L"ZelmoraZozarevoEditor", nullptr) != nullptr;
    EXPECT_FALSE(opened);
    EXPECT_EQ(outcome.Result, 0);
    EXPECT_EQ(outcome.Written, (std::vector<bool>{false, false}));
  }
}

// A global, because the thread timer's callback gets no context other than its id.
HWND DialogToCancel = nullptr;

// The timer is killed first so the callback runs only once; index 5 is the stop editor's Cancel.
void CALLBACK CancelDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  Click(ControlAt(DialogToCancel, 5));
}

// A 400 ms motion must reach its end while the stop editor's modal loop runs. The thread timer
// closes the dialog after 800 ms from inside that same loop, so the animation's ticks were served
// by the dialog's message pump. At least five positions show that the window moved frame by frame,
// not in one jump.
TEST_F(EditorTest, AnimationsKeepMovingWhileADialogIsOpen) {
  clock_.reset();  // the real clock and the real timer
  HWND window = Object("Button1", 0, 0);
  Animate({"Button1", "0,0", "200,0", "400"});
  const host::EditOutcome outcome = Edit(2, {"Button1"}, [](HWND dialog) {
    DialogToCancel = dialog;
    SetTimer(nullptr, 0, 800, CancelDialog);
  });
  EXPECT_EQ(outcome.Result, 0);
  EXPECT_EQ(PlacementOf(window).left, 200) << "the animation ran to its end inside the dialog's loop";
  EXPECT_GE(PositionsOf(window).size(), 5u);
}

// Also counts the texts handed over and the most GDI objects seen while a dialog is open.
TEST_F(EditorTest, TwoHundredCyclesLeaveMemoryBlocksFontsAndWindowsWhereTheyWere) {
  ResourceWatch resources(plugin_->Handle());
  ASSERT_TRUE(resources.Installed());
  // Each editor closed each of the three ways a user can, in turn; counts
  // the texts handed to the host.
  size_t handedOver = 0, heldWhileOpen = 0;
  const auto cycle = [&](int i) {
    // i mod 3 picks the editor and (i div 3) mod 3 picks the way out: close, OK or Cancel. i from
    // 0 to 8 covers all nine pairs.
    const int actionId = 1 + i % 3, way = i / 3 % 3;
    const host::EditOutcome outcome = Edit(actionId, {"Button1", "1,2", "3,4"}, [&](HWND dialog) {
      heldWhileOpen = std::max(heldWhileOpen, resources.Take().GdiObjects);
      if (way == 0) return RequestClose(dialog);
      Click(ControlAt(dialog, way == 1 ? EditorOf(actionId).Ok : EditorOf(actionId).Cancel));
    });
    handedOver += std::count(outcome.Written.begin(), outcome.Written.end(), true);
  };
  // Nine warm-up cycles run first, so anything created once and kept is part of the baseline.
  for (int i = 0; i < 9; ++i) cycle(i);
  const ResourceCounts before = resources.Take();
  // Two hundred more cycles must end with no more memory blocks, fonts or windows than the
  // baseline.
  for (int i = 0; i < 200; ++i) cycle(i);
  ExpectNoGrowth(before, resources.Take());
  EXPECT_GT(handedOver, 0u) << "OK handed texts to the host, which freed them";
  EXPECT_GT(heldWhileOpen, 0u) << "the watch sees the font an open dialog holds";
}

TEST_F(EditorTest, UsesTheSystemMessageFont) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  LOGFONTW used{};
  Edit(2, {}, [&](HWND dialog) {
    // Control 0 is the stop editor's Target label; the face of its font must match the system's
    // message font.
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(ControlAt(dialog, 0), WM_GETFONT, 0, 0)), sizeof(used), &used);
    RequestClose(dialog);
  });
  EXPECT_STREQ(used.lfFaceName, metrics.lfMessageFont.lfFaceName) << "the system message font";
}

}  // namespace
