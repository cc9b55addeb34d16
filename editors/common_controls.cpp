#include "editors/common_controls.h"

#include "editors/module_instance.h"

namespace zel {
namespace {

// Resource 2 of type RT_MANIFEST in the module (plugin/resources.rc).
constexpr WORD kManifestResource = 2;

HANDLE Context = INVALID_HANDLE_VALUE;

// Made when the first editor opens, not at loading: DllMain runs under the
// loader lock, and a host that never opens an editor never needs it.
HANDLE CommonControlsContext() {
  if (Context != INVALID_HANDLE_VALUE) return Context;
  wchar_t modulePath[MAX_PATH] = {};
  if (GetModuleFileNameW(ThisModule(), modulePath, MAX_PATH) == 0) return Context;
  ACTCTXW request{};
  request.cbSize = sizeof(request);
  request.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = modulePath;
  request.hModule = ThisModule();
  request.lpResourceName = MAKEINTRESOURCEW(kManifestResource);
  Context = CreateActCtxW(&request);
  return Context;
}

}  // namespace

CommonControlsScope::CommonControlsScope() {
  HANDLE context = CommonControlsContext();
  active_ = context != INVALID_HANDLE_VALUE && ActivateActCtx(context, &cookie_);
}

CommonControlsScope::~CommonControlsScope() {
  if (active_) DeactivateActCtx(0, cookie_);
}

void ReleaseCommonControls() {
  if (Context != INVALID_HANDLE_VALUE) ReleaseActCtx(Context);
  Context = INVALID_HANDLE_VALUE;
}

}  // namespace zel
