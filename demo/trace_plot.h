// An SVG picture of where the objects went: every object that moved, its
// top-left corner dotted at even time steps so the easing shows in the
// spacing, arrows for the direction, given control points joined to the
// ends of their curve, and a legend with each object's motions, effects and
// stops. Objects that never moved are left out of the picture.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "demo/stage.h"
#include "host/script_runner.h"

namespace demo {

// A plug-in action as the script ran it, with its parameters after
// substitution.
struct PlayedAction {
  ULONGLONG Time;  // GetTickCount64 when it ran
  host::ScriptLine Line;
};

bool WriteTracePlot(const std::wstring& path, const std::vector<StageObject*>& objects,
                    const std::vector<PlayedAction>& actions, ULONGLONG scriptStart);

}  // namespace demo
