// Texts that cross to the host, and the host services reached through its
// callbacks: variables, the error variable and the script processor.
#pragma once

#include <memory>
#include <string_view>

#include "engine/host_services.h"  // SetLastError and RunScript are defined here
#include "zelmora/host_contract.h"

namespace zel {

// Host callbacks; null until the host hands them over. A service whose
// callback is missing does nothing.
extern SetVariableProcType SetVariableProc;
extern InterfaceAccessProcType InterfaceAccessProc;
extern ScriptProcessorProcType ScriptProcessorProc;

struct GlobalFreeDeleter {
  void operator()(char* block) const { GlobalFree(block); }
};
// A HostText block the plug-in owns: freed when the holder goes, unless it
// was handed to the host with release(). get() lends it for a call.
using UniqueHostText = std::unique_ptr<char, GlobalFreeDeleter>;

// Converts to the ANSI code page into a new zero-filled fixed global block,
// two bytes longer than the converted text; null when it cannot be allocated.
UniqueHostText ToHostText(std::wstring_view text);

void SetHostVariable(std::wstring_view name, std::wstring_view value);

}  // namespace zel
