/*
 * Shows the Motion action's editor. Its nine parameters sit in fields and drop-down lists, plus a
 * check box that is not a parameter but stands for an empty start point. StartsFor derives the box
 * and the disabled states from the texts, and OnCommand keeps them consistent while the user
 * edits. BeforeWrite turns a checked box back into an empty FromXY text on OK, so the same state
 * is rebuilt the next time the editor opens.
 */
#include <string>
#include <vector>

#include "editors/dialog.h"
#include "editors/editors.h"
#include "parse/name_text.h"
#include "parse/number_text.h"

namespace zel {
namespace {

// Controls, in creation order.
enum : size_t {
  // These values index both the Controls table and the starts vector; kUseCurrentBox has a start
  // entry even though it carries no parameter.
  kTargetLabel,
  kTargetField,
  kPickButton,
  kUseCurrentBox,
  kFromLabel,
  kFromField,
  kToLabel,
  kToField,
  kDurationLabel,
  kDurationField,
  kMsLabel,
  kEasingLabel,
  kEasingList,
  kPathLabel,
  kPathList,
  kPathDataLabel,
  kPathDataField,
  kFpsLabel,
  kFpsField,
  kCoordModeLabel,
  kCoordModeList,
  kOkButton,
  kCancelButton
};

// Checking the box empties and disables the FromXY field; unchecking
// enables it with its text. A Bezier path enables the PathData field; any
// other path empties and disables it.
void OnCommand(const Dialog& dialog, size_t control, WORD notification) {
  if (control == kUseCurrentBox && notification == BN_CLICKED) {
    const bool useCurrent = IsChecked(dialog, kUseCurrentBox);
    // The text is cleared before the field is disabled, so a checked box never leaves an old start
    // point showing.
    if (useCurrent) SetControlText(dialog, kFromField, L"");
    EnableControl(dialog, kFromField, !useCurrent);
  } else if (control == kPathList && notification == CBN_SELCHANGE) {
    const bool bezier = IsBezierPathName(ListText(dialog, kPathList));
    if (!bezier) SetControlText(dialog, kPathDataField, L"");
    EnableControl(dialog, kPathDataField, bezier);
  }
}

// With the box checked the start point is the current position, whatever
// the field still shows.
void BeforeWrite(const Dialog& dialog, size_t control, std::wstring& text) {
  // Runs on each parameter's text as OK writes it. The empty FromXY text it leaves is what
  // StartsFor reads as a checked box when the editor next opens.
  if (control == kFromField && IsChecked(dialog, kUseCurrentBox)) text.clear();
}

const DialogLayout& Layout() {
  using K = ControlKind;
  // The three lists are filled from EasingNames, PathTypeNames and CoordModeNames in that order,
  // and each list's selected text is its parameter's value. The nine ParamControls give parameter
  // 0 to Target and 1 to FromXY, and leave out the check box.
  static const DialogLayout layout{L"Zelmora Zozarevo - Animate",
                                   520,
                                   310,
                                   {
                                       {K::Label, L"Target:", 12, 14, 70, 20},
                                       {K::ReadOnlyField, L"", 90, 10, 320, 22},
                                       {K::Button, L"Pick...", 420, 10, 85, 22},
                                       {K::CheckBox, L"Use current position as start", 90, 45, 240, 20},
                                       {K::Label, L"FromXY:", 12, 74, 70, 20},
                                       {K::Field, L"", 90, 70, 150, 22},
                                       {K::Label, L"ToXY:", 12, 104, 70, 20},
                                       {K::Field, L"", 90, 100, 150, 22},
                                       {K::Label, L"Duration:", 12, 134, 80, 20},
                                       {K::Field, L"", 90, 130, 150, 22},
                                       {K::Label, L"ms", 245, 134, 60, 20},
                                       {K::Label, L"Easing:", 12, 164, 70, 20},
                                       {K::List, L"", 90, 160, 150, 22, EasingNames()},
                                       {K::Label, L"Path:", 12, 194, 70, 20},
                                       {K::List, L"", 90, 190, 150, 22, PathTypeNames()},
                                       {K::Label, L"PathData:", 260, 194, 90, 20},
                                       {K::Field, L"", 340, 190, 165, 22},
                                       {K::Label, L"FPS:", 12, 224, 70, 20},
                                       {K::Field, L"", 90, 220, 150, 22},
                                       {K::Label, L"CoordMode:", 260, 224, 90, 20},
                                       {K::List, L"", 340, 220, 165, 22, CoordModeNames()},
                                       {K::Button, L"OK", 320, 262, 90, 28},
                                       {K::Button, L"Cancel", 415, 262, 90, 28},
                                   },
                                   {kTargetField, kFromField, kToField, kDurationField, kEasingList, kPathList,
                                    kPathDataField, kFpsField, kCoordModeList},
                                   kTargetField,
                                   kPickButton,
                                   kOkButton,
                                   kCancelButton,
                                   OnCommand,
                                   BeforeWrite};
  return layout;
}

std::vector<ControlStart> StartsFor(const ParamTexts& texts) {
  std::vector<ControlStart> starts = StartsFromTexts(Layout(), texts);
  // The text is trimmed, so a FromXY text of only spaces also checks the box; its untrimmed text
  // still goes into the disabled field, and BeforeWrite empties it on OK.
  const bool useCurrent = TrimSpaces(starts[kFromField].Text).empty();
  starts[kUseCurrentBox].Checked = useCurrent;
  starts[kFromField].Disabled = useCurrent;
  // Unlike OnCommand, this start does not clear PathData for a non-Bezier path: the saved text
  // stays, only disabled.
  starts[kPathDataField].Disabled = !IsBezierPathName(starts[kPathList].Text);
  return starts;
}

}  // namespace

// StartsFor adds the check box and disabled states to the plain starts before the dialog runs.
int EditMotion(ParamArray params, const ParamTexts& texts) { return RunEditor(Layout(), params, StartsFor(texts)); }

}  // namespace zel
