/*
 * Shows the Effects action's editor. It is a fixed table of 24 controls, eight of which display
 * the action's parameters, run through the shared modal dialog with no editor-specific command or
 * write hooks. The parameter texts become control starts through StartsFromTexts, and RunEditor
 * handles everything from creating the window to writing the parameters back on OK.
 */
#include "editors/dialog.h"
#include "editors/editors.h"

namespace zel {
namespace {

// Each enumerator is the index of its row in the Controls table below and in the starts vector, so
// both must list the controls in exactly the same order; kOkButton is 22 and kCancelButton 23, the
// last of the 24 rows.
enum : size_t {
  kTargetLabel,
  kTargetField,
  kPickButton,
  kDelayLabel,
  kDelayField,
  kMsLabel,
  kLoopsLabel,
  kLoopsField,
  kLoopsHint,
  kPingPongBox,
  kOnCompleteLabel,
  kOnCompleteField,
  kSubHint,
  kOpacityLabel,
  kOpacityField,
  kOpacityHint,
  kScaleLabel,
  kScaleField,
  kScaleHint,
  kRotationLabel,
  kRotationField,
  kRotationHint,
  kOkButton,
  kCancelButton
};

// Rows 34 units apart from y = 10, the row after the check box 30 below it,
// the buttons 40 below the last field row; labels sit 4 below their row.
const DialogLayout& Layout() {
  using K = ControlKind;
  // Built once on the first call and kept for the life of the process, so the pointer RunEditor
  // stores stays valid. Parameter 3 maps to the PingPong check box, which starts checked when its
  // text is a nonzero integer; OnCommand and BeforeWrite stay at their null defaults.
  static const DialogLayout layout{L"Zelmora Zozarevo - AnimateEx (Effects)",
                                   460,
                                   370,
                                   {
                                       {K::Label, L"Target:", 12, 14, 80, 20},
                                       {K::ReadOnlyField, L"", 110, 10, 240, 22},
                                       {K::Button, L"Pick...", 360, 10, 85, 22},
                                       {K::Label, L"Delay:", 12, 48, 80, 20},
                                       {K::Field, L"", 110, 44, 100, 22},
                                       {K::Label, L"ms", 215, 48, 30, 20},
                                       {K::Label, L"Loops:", 12, 82, 80, 20},
                                       {K::Field, L"", 110, 78, 100, 22},
                                       {K::Label, L"(-1=infinite, 0=once, N=N times)", 215, 82, 220, 20},
                                       {K::CheckBox, L"PingPong (reverse each loop)", 110, 112, 250, 20},
                                       {K::Label, L"OnComplete:", 12, 146, 80, 20},
                                       {K::Field, L"", 110, 142, 240, 22},
                                       {K::Label, L"(sub name)", 355, 146, 90, 20},
                                       {K::Label, L"Opacity:", 12, 180, 80, 20},
                                       {K::Field, L"", 110, 176, 150, 22},
                                       {K::Label, L"(from,to  e.g. 0,255)", 265, 180, 180, 20},
                                       {K::Label, L"Scale:", 12, 214, 80, 20},
                                       {K::Field, L"", 110, 210, 150, 22},
                                       {K::Label, L"(from,to  e.g. 0.5,1.0)", 265, 214, 180, 20},
                                       {K::Label, L"Rotation:", 12, 248, 80, 20},
                                       {K::Field, L"", 110, 244, 150, 22},
                                       {K::Label, L"(from,to deg e.g. 0,360)", 265, 248, 180, 20},
                                       {K::Button, L"OK", 260, 284, 90, 28},
                                       {K::Button, L"Cancel", 355, 284, 90, 28},
                                   },
                                   {kTargetField, kDelayField, kLoopsField, kPingPongBox, kOnCompleteField,
                                    kOpacityField, kScaleField, kRotationField},
                                   kTargetField,
                                   kPickButton,
                                   kOkButton,
                                   kCancelButton};
  return layout;
}

}  // namespace

// Both Layout() calls return the same static table, so the starts line up with the controls
// RunEditor creates; the result is 1 after OK and 0 otherwise.
int EditEffects(ParamArray params, const ParamTexts& texts) {
  return RunEditor(Layout(), params, StartsFromTexts(Layout(), texts));
}

}  // namespace zel
