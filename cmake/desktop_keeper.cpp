// Holds Wine's desktop process open for a whole test session. The first
// program of a session that makes a window starts that process, which then
// inherits the program's output pipes: a test runner reading them would wait
// until the desktop closes, many seconds after the test itself has ended.
// Started first, with its output going nowhere, this program makes the
// desktop start under it, and being one of its users keeps it open until the
// session's wineserver ends everything. It says "ready" once the desktop is
// up, so that the session starts nothing before.
#include <windows.h>

#include <cstdio>

int main() {
  // A hidden top-level window is what needs the desktop.
  if (!CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr)) return 1;
  std::puts("ready");
  std::fflush(stdout);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
