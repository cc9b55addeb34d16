// Drives a modal dialog from inside its own message loop, as a user would:
// a thread timer finds the dialog by its title and runs the test's steps.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "tests/support/thread_windows.h"

// Runs `steps` once, from a timer message dispatched by the modal loop that
// `open` starts, as soon as a top-level window with `title` exists. Returns
// whether the steps ran. A fault raised while the dialog is open (which the
// dispatcher would swallow), or a failure in the steps that leaves the dialog
// open, fails the test with its message and ends the dialog at once, instead
// of leaving the test to its time limit.
bool WithDialog(const std::wstring& title, const std::function<void(HWND dialog)>& steps,
                const std::function<void()>& open);

// The dialog's controls by their position in the layout (0 is the first).
HWND ControlAt(HWND dialog, int index);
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
