#include "editors/module_instance.h"

// The linker's symbol at the start of the module's own image (mingw-w64 and
// MSVC both provide it): its address is the module handle.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace zel {

HINSTANCE ThisModule() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

}  // namespace zel
