// The loader entry point of the plug-in library.
#include <windows.h>

#include "plugin/lifecycle.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      zel::AttachPlugIn(instance);
      break;
    case DLL_PROCESS_DETACH:
      // Null when the host unloads the plug-in. Otherwise the process is
      // ending: other threads are gone and the loader lock is held, so touch
      // no window and free nothing; the system reclaims it all.
      if (reserved == nullptr) zel::DetachPlugIn();
      break;
    default:
      break;
  }
  return TRUE;
}
