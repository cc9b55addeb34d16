// Turning a Target text into a window handle, and letting the user pick an
// object in the host. ResolveTarget serves the engine and PickObject the
// editors; both are declared with the other services those layers need.
#pragma once

#include <windows.h>

#include <string_view>

#include "editors/host_access.h"
#include "engine/host_services.h"

namespace zel {

// Asks the host for the window of a named object; null when it has none.
HWND FindObjectHandle(std::wstring_view name);

}  // namespace zel
