// Version 6 of the common controls for the editors, whatever the host's own
// manifest asks for. A DLL's manifest takes effect only through an
// activation context that the DLL makes from it and activates itself.
#pragma once

#include <windows.h>

namespace zel {

// Activates the context made (once) from the module's manifest resource for
// as long as the holder lives: windows and controls created meanwhile get
// the version-6 controls. Without a context (no manifest, or it cannot be
// read) the holder does nothing and the classic controls are used.
class CommonControlsScope {
 public:
  CommonControlsScope();
  ~CommonControlsScope();
  CommonControlsScope(const CommonControlsScope&) = delete;
  CommonControlsScope& operator=(const CommonControlsScope&) = delete;

 private:
  ULONG_PTR cookie_ = 0;
  bool active_ = false;
};

// Releases the context, at unloading.
void ReleaseCommonControls();

}  // namespace zel
