#include "tests/support/dialog_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/fault_watch.h"

namespace {

constexpr int kFirstControlId = 100;
constexpr ULONGLONG kLeftOpenMs = 5000;

// A dialog that a test drives: found by its title, its steps run one per
// tick of a thread timer of its modal loop. The timer goes on until the loop
// returns: a fault inside the steps, which the dispatcher swallows, must
// still end the dialog.
struct DialogWatch {
  std::wstring Title;
  std::vector<std::function<void(HWND)>> Steps;
  UINT_PTR Timer = 0;
  HWND Dialog = nullptr;  // found, and its steps started
  size_t Ran = 0;
  bool InStep = false;       // a step's own dialog loop delivers this timer too
  ULONGLONG LastStepAt = 0;  // GetTickCount64: tests may steer GetTickCount
};
// Dialogs that steps open inside another dialog's loop are watched too.
std::vector<DialogWatch*> Watches;

DialogWatch* WatchOf(UINT_PTR timer) {
  const auto found =
      std::find_if(Watches.begin(), Watches.end(), [timer](DialogWatch* w) { return w->Timer == timer; });
  return found == Watches.end() ? nullptr : *found;
}

int FailuresSoFar() {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  if (test == nullptr) return 0;
  const testing::TestResult& result = *test->result();
  int failures = 0;
  for (int i = 0; i < result.total_part_count(); ++i) failures += result.GetTestPartResult(i).failed() ? 1 : 0;
  return failures;
}

// Destroying the dialog ends its loop; the test then reports what failed
// instead of waiting for its time limit.
void EndDialog(const DialogWatch& watch) {
  if (IsWindow(watch.Dialog)) DestroyWindow(watch.Dialog);
}

// Fails the test with each fault raised since the last look, and ends the
// dialog if there was any.
bool EndedOnFault(const DialogWatch& watch) {
  const std::vector<std::string> faults = TakeNewFaults();
  if (faults.empty()) return false;
  const std::string title(watch.Title.begin(), watch.Title.end());
  for (const std::string& fault : faults)
    ADD_FAILURE() << "raised while dialog \"" << title << "\" was open: " << fault;
  EndDialog(watch);
  return true;
}

// Steps that should have closed the dialog (with a key, say) and did not.
void EndIfLeftOpen(const DialogWatch& watch) {
  if (!IsWindow(watch.Dialog) || GetTickCount64() - watch.LastStepAt < kLeftOpenMs) return;
  ADD_FAILURE() << "dialog \"" << std::string(watch.Title.begin(), watch.Title.end())
                << "\" stayed open after its last step";
  EndDialog(watch);
}

void RunNextStep(DialogWatch& watch) {
  const int failuresBefore = FailuresSoFar();
  watch.InStep = true;
  watch.Steps[watch.Ran++](watch.Dialog);
  watch.InStep = false;
  watch.LastStepAt = GetTickCount64();
  // A failed assertion returned from the steps before they closed the dialog.
  if (!EndedOnFault(watch) && FailuresSoFar() > failuresBefore) EndDialog(watch);
}

void CALLBACK WatchDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  DialogWatch* watch = WatchOf(timer);
  if (watch == nullptr) return;
  if (watch->Dialog == nullptr) watch->Dialog = FindThreadWindow(nullptr, watch->Title.c_str());
  if (watch->Dialog == nullptr) return;
  if (EndedOnFault(*watch) || watch->InStep) return;
  if (watch->Ran < watch->Steps.size())
    RunNextStep(*watch);
  else
    EndIfLeftOpen(*watch);
}

void HoldShift(bool held) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_SHIFT] = keys[VK_LSHIFT] = held ? 0x80 : 0;
  SetKeyboardState(keys);
}

}  // namespace

bool WithDialog(const std::wstring& title, const std::function<void(HWND dialog)>& steps,
                const std::function<void()>& open) {
  return WithDialogSteps(title, {steps}, open);
}

bool WithDialogSteps(const std::wstring& title, const std::vector<std::function<void(HWND dialog)>>& steps,
                     const std::function<void()>& open) {
  DialogWatch watch{title, steps};
  watch.Timer = SetTimer(nullptr, 0, 10, WatchDialog);
  Watches.push_back(&watch);
  open();
  KillTimer(nullptr, watch.Timer);
  Watches.erase(std::find(Watches.begin(), Watches.end(), &watch));
  HoldShift(false);
  return watch.Ran == steps.size();
}

HWND ControlAt(HWND dialog, int index) { return GetDlgItem(dialog, kFirstControlId + index); }

int IndexOf(HWND control) { return control == nullptr ? -1 : GetDlgCtrlID(control) - kFirstControlId; }

std::wstring SelectedItem(HWND list) {
  const LRESULT item = SendMessageW(list, CB_GETCURSEL, 0, 0);
  if (item == CB_ERR) return {};
  std::vector<wchar_t> text(static_cast<size_t>(SendMessageW(list, CB_GETLBTEXTLEN, item, 0)) + 1);
  SendMessageW(list, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text.data()));
  return text.data();
}

bool IsBoxChecked(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

RECT ClientRectOf(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

void Type(HWND field, const std::wstring& text) { SetWindowTextW(field, text.c_str()); }

void Choose(HWND list, const std::wstring& item) {
  const LRESULT index =
      SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item.c_str()));
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
}

void RequestClose(HWND dialog) { SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }

void Activate(HWND dialog) { SetForegroundWindow(dialog); }

void PressKey(UINT key, bool shift) {
  HoldShift(shift);
  PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
}
