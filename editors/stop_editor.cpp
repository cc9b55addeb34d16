/*
 * Shows the Stop action's editor. It has a read-only target with a Pick button and one check box,
 * which are the action's two parameters, run through the shared modal dialog.
 */
#include "editors/dialog.h"
#include "editors/editors.h"

namespace zel {
namespace {

// Indices into the Controls table below, in the same order; parameter 1 is the Jump check box.
enum : size_t { kTargetLabel, kTargetField, kPickButton, kJumpBox, kOkButton, kCancelButton };

const DialogLayout& Layout() {
  using K = ControlKind;
  static const DialogLayout layout{L"Zelmora Zozarevo - Stop",
                                   420,
                                   140,
                                   {
                                       {K::Label, L"Target:", 12, 14, 70, 20},
                                       {K::ReadOnlyField, L"", 90, 10, 250, 22},
                                       {K::Button, L"Pick", 350, 10, 55, 22},
                                       {K::CheckBox, L"Jump to end position", 90, 45, 220, 20},
                                       {K::Button, L"OK", 230, 85, 80, 26},
                                       {K::Button, L"Cancel", 315, 85, 80, 26},
                                   },
                                   {kTargetField, kJumpBox},
                                   kTargetField,
                                   kPickButton,
                                   kOkButton,
                                   kCancelButton};
  return layout;
}

}  // namespace

// The Jump box starts checked when its text is a nonzero integer.
int EditStop(ParamArray params, const ParamTexts& texts) {
  return RunEditor(Layout(), params, StartsFromTexts(Layout(), texts));
}

}  // namespace zel
