// The modal editor dialogs of the three actions. Each is given the action's
// parameter texts as read, in index order, with the action's defaults in
// place of exactly empty texts; it shows them, lets the user edit them, and
// writes every one back when the user presses OK (result 1). Cancel, a close
// request or a window that cannot be created write nothing (result 0).
#pragma once

#include <string>
#include <vector>

#include "zelmora/host_contract.h"

namespace zel {

using ParamTexts = std::vector<std::wstring>;

int EditMotion(ParamArray params, const ParamTexts& texts);
int EditStop(ParamArray params, const ParamTexts& texts);
int EditEffects(ParamArray params, const ParamTexts& texts);

}  // namespace zel
