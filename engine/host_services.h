// The three services the engine needs from the host side. The plug-in layer
// implements them with the host's callbacks; each does nothing (or finds
// nothing) while its callback is missing.
#pragma once

#include <windows.h>

#include <string_view>

namespace zel {

// A numeric text (spaces trimmed) is the handle itself; any other non-empty
// text is an object name for the host. The handle is not checked here.
HWND ResolveTarget(std::wstring_view target);
// Writes the message into "[ZelZozarevo.LastError]". Nothing ever clears it.
void SetLastError(std::wstring_view message);
// Hands one script line to the host's script processor.
void RunScript(std::wstring_view line);

}  // namespace zel
