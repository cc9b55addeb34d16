// Drives a modal dialog from inside its own message loop, as a user would:
// a thread timer finds the dialog by its title and runs the test's steps.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/thread_windows.h"

// Runs `steps` once, from a timer message dispatched by the modal loop that
// `open` starts, as soon as a top-level window with `title` exists. Returns
// whether the steps ran. A fault raised while the dialog is open (which the
// dispatcher would swallow), or a failure in the steps that leaves the dialog
// open, fails the test with its message and ends the dialog at once, instead
// of leaving the test to its time limit.
bool WithDialog(const std::wstring& title, const std::function<void(HWND dialog)>& steps,
                const std::function<void()>& open);
// Runs the steps one per timer message of that modal loop, so that the keys
// a step presses have been handled by the loop when the next step runs.
// Returns whether every step ran. A dialog still open a few seconds after
// its last step fails the test and is ended: a key that should have closed
// it did not.
bool WithDialogSteps(const std::wstring& title, const std::vector<std::function<void(HWND dialog)>>& steps,
                     const std::function<void()>& open);

// The dialog's controls by their position in the layout (0 is the first):
// the editors number their controls from 100, clear of IDOK and IDCANCEL.
HWND ControlAt(HWND dialog, int index);
// The position of a control in the layout, -1 for none.
int IndexOf(HWND control);
// A list's selected item, empty when none is selected.
std::wstring SelectedItem(HWND list);
bool IsBoxChecked(HWND box);
// The control's rectangle in the dialog's client coordinates.
RECT ClientRectOf(HWND control);

void Click(HWND button);
void Type(HWND field, const std::wstring& text);
// Selects the list's item with that text and tells the dialog, as a user's
// choice does.
void Choose(HWND list, const std::wstring& item);
// The close box.
void RequestClose(HWND dialog);
// Activates the dialog, as a user's click on it does: it may have opened
// while another process's window was in front.
void Activate(HWND dialog);
// Presses a key on the control that has the focus, as the keyboard does; Shift
// is held with `shift` until the next key or the end of the dialog's steps.
void PressKey(UINT key, bool shift = false);
