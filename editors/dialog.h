// What the three editor dialogs share: a layout as a table of controls in
// 96-DPI units, the window and its controls, the system message font, the
// modal loop that keeps serving the whole thread, the keyboard (Tab order,
// Enter, Esc), and the Pick, Cancel and close rules.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelmora/host_contract.h"

namespace zel {

enum class ControlKind { Label, Field, ReadOnlyField, List, CheckBox, Button };

struct ControlRow {
  ControlKind Kind;
  std::wstring_view Caption;  // a label's, check box's or button's
  int X, Y, Width, Height;
  std::vector<const wchar_t*> Items = {};  // a list's, added in this order
};

struct Dialog;

struct DialogLayout {
  const wchar_t* Title;
  int ClientWidth, ClientHeight;
  std::vector<ControlRow> Controls;   // created in this order
  std::vector<size_t> ParamControls;  // the control showing each parameter
  size_t TargetField, PickButton, OkButton, CancelButton;
  // An editor's own handling of a click, a list selection or typing in a
  // control other than Pick, OK and Cancel; null when it has none.
  void (*OnCommand)(const Dialog& dialog, size_t control, WORD notification) = nullptr;
  // An editor's last word on the text that OK writes for a parameter's
  // control; null when it has none.
  void (*BeforeWrite)(const Dialog& dialog, size_t control, std::wstring& text) = nullptr;
};

// How a control starts: a field's text or a list's selected text, a check
// box's state, and whether it is disabled.
struct ControlStart {
  std::wstring Text;
  bool Checked = false;
  bool Disabled = false;
};

struct DeleteFont {
  void operator()(HFONT font) const { DeleteObject(font); }
};
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, DeleteFont>;

struct Dialog {
  const DialogLayout* Layout = nullptr;
  ParamArray Params = nullptr;
  HWND Window = nullptr;
  std::vector<HWND> Controls;
  UniqueFont OwnFont;    // null when the stock font is used
  HWND Focus = nullptr;  // the control that had the focus when the dialog was last deactivated
  int Result = 0;
  bool Done = false;
};

// Each parameter's control starts with its text; a check box is checked when
// the text's 64-bit integer value is not zero.
std::vector<ControlStart> StartsFromTexts(const DialogLayout& layout, const std::vector<std::wstring>& texts);

// Creates the window (owned by the thread's active window, centred on the
// screen, shown) and its controls with the version-6 common controls, each
// set up from `starts` right after it is made, and puts the focus on the
// first control that takes input. Then dispatches every message of the
// thread until the dialog is done, destroys it and returns its result: 1
// after OK, which writes every parameter back in index order, else 0 (also
// when the window cannot be created). Tab and Shift+Tab walk the enabled
// controls that take input in table order; Enter confirms like OK (or
// presses the focused button); Esc is a close request.
int RunEditor(const DialogLayout& layout, ParamArray params, const std::vector<ControlStart>& starts);
// Unregisters the editor window class, at unloading.
void UnregisterDialogClass();

std::wstring ControlText(const Dialog& dialog, size_t control);
void SetControlText(const Dialog& dialog, size_t control, std::wstring_view text);
// The selected item's text, empty when none is selected.
std::wstring ListText(const Dialog& dialog, size_t control);
bool IsChecked(const Dialog& dialog, size_t control);
void EnableControl(const Dialog& dialog, size_t control, bool enabled);
// "1" when checked, "0" when not.
std::wstring CheckText(const Dialog& dialog, size_t control);

}  // namespace zel
