// Loading, registration and shutdown of the plug-in.
#pragma once

#include <windows.h>

namespace zel {

// Process attach: empty registries and the initial frame timer state for the
// module that owns the timer window class.
void AttachPlugIn(HINSTANCE moduleInstance);
// Unloading (FreeLibrary): shuts down, frees the texts that describe the
// plug-in, unregisters the module's window classes, releases the editors'
// activation context and frees what the C++ runtime keeps, so that a reload
// finds nothing stale and nothing is left behind.
void DetachPlugIn();
// Clears every animation and size record and destroys the timer window.
// Animated windows stay where they are.
void ShutdownPlugIn();

}  // namespace zel
