#include "plugin/lifecycle.h"

#include <algorithm>
#include <iterator>

#include "editors/common_controls.h"
#include "editors/dialog.h"
#include "engine/frame_timer.h"
#include "engine/registry.h"
#include "plugin/action_table.h"
#include "plugin/exports.h"
#include "plugin/host_texts.h"
#include "zelmora_version.h"

#ifdef __GLIBCXX__
namespace __gnu_cxx {
void __freeres();  // libstdc++'s own; its headers do not declare it
}
#endif

namespace zel {
namespace {

constexpr const wchar_t* kTitle = L"Zelmora Zozarevo";
constexpr const wchar_t* kAuthorLine = L"" ZEL_AUTHOR_LINE;
constexpr const wchar_t* kDescription =
    L"Animate objects with easing, loops, opacity, scale & rotation (works with ZelOverlay)";

AddActionProcType AddActionProc = nullptr;
// Title, author line, description; then name and hint of each action. They
// are lent to the host until unloading frees them. Plain pointers: a
// holder's destructor would free them at process exit, when nothing may be
// freed.
char* PlugInTexts[3] = {};
char* ActionTexts[2 * kActionCount] = {};
unsigned char ParamTypeCodes[32] = {};

void FreeOwnedText(char*& text) {
  if (text != nullptr) GlobalFree(text);
  text = nullptr;
}

void FreeOwnedTexts() {
  for (char*& text : PlugInTexts) FreeOwnedText(text);
  for (char*& text : ActionTexts) FreeOwnedText(text);
}

// The C++ runtime linked into the module (libstdc++) allocates an emergency
// pool for exceptions when the module loads and never frees it: without
// this, every unload would leave about 75 KB behind in the host's heap.
void FreeRuntimePool() {
#ifdef __GLIBCXX__
  __gnu_cxx::__freeres();
#endif
}

}  // namespace

void AttachPlugIn(HINSTANCE moduleInstance) {
  InitialiseFrameTimer(moduleInstance);
  AnimationRegistry.Clear();
  InitialSizeRegistry.Clear();
}

void DetachPlugIn() {
  ShutdownPlugIn();
  FreeOwnedTexts();
  UnregisterTimerClass();
  UnregisterDialogClass();
  ReleaseCommonControls();
  FreeRuntimePool();
}

void ShutdownPlugIn() {
  AnimationRegistry.Clear();
  InitialSizeRegistry.Clear();
  DestroyFrameTimer();
}

}  // namespace zel

using namespace zel;

// A repeated call hands out new blocks and leaves the old ones to the host,
// which may still hold them; so does a repeated registration.
int WINAPI nbInitPlugIn(INT_PTR, char** titleOut, char** authorOut, char** descriptionOut) {
  const wchar_t* texts[] = {kTitle, kAuthorLine, kDescription};
  char** outs[] = {titleOut, authorOut, descriptionOut};
  for (size_t i = 0; i < std::size(texts); ++i) {
    PlugInTexts[i] = ToHostText(texts[i]).release();
    if (outs[i] != nullptr && PlugInTexts[i] != nullptr) *outs[i] = PlugInTexts[i];
  }
  return 0;
}

int WINAPI nbRegisterPlugIn(AddActionProcType addAction, INT_PTR, INT_PTR, SetVariableProcType setVariable) {
  AddActionProc = addAction;
  SetVariableProc = setVariable;
  if (AddActionProc == nullptr) return 0;
  for (size_t i = 0; i < kActionTable.size(); ++i) {
    const ActionRow& action = kActionTable[i];
    char* name = ActionTexts[2 * i] = ToHostText(action.Name).release();
    char* hint = ActionTexts[2 * i + 1] = ToHostText(action.Hint).release();
    const int paramCount = static_cast<int>(action.Params.Count);
    std::fill_n(ParamTypeCodes, paramCount, 1);
    // An action whose texts could not be allocated is left out rather than
    // handed to the host with a null name.
    if (name != nullptr && hint != nullptr) AddActionProc(action.Id, name, hint, ParamTypeCodes, 0, paramCount);
  }
  return 0;
}

int WINAPI nbRegisterInterfaceAccess(InterfaceAccessProcType accessProc) {
  InterfaceAccessProc = accessProc;
  return 0;
}

int WINAPI nbRegisterScriptProcessor(ScriptProcessorProcType scriptProc) {
  ScriptProcessorProc = scriptProc;
  return 0;
}

int WINAPI nbMessage(int code, INT_PTR) {
  if (code == 2) ShutdownPlugIn();
  return 0;
}
