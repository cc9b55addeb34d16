// The module the editors are linked into: it owns their window class and
// windows, and its manifest resource gives them the version-6 controls.
#pragma once

#include <windows.h>

namespace zel {

HINSTANCE ThisModule();

}  // namespace zel
