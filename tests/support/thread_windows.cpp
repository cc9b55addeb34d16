/*
 * Works on the calling thread's top-level windows: a search stops at the first whose class and
 * title match, and a count adds each window's descendants.
 */
#include "tests/support/thread_windows.h"

namespace {

struct WindowSearch {
  const wchar_t* ClassName;
  const wchar_t* Title;
  HWND Found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM lParam) {
  auto& search = *reinterpret_cast<WindowSearch*>(lParam);
  // Class names are truncated to 63 characters, so a longer class name can never match.
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  if ((search.ClassName == nullptr || std::wstring(className) == search.ClassName) &&
      (search.Title == nullptr || TextOf(window) == search.Title)) {
    search.Found = window;
    // Returning FALSE stops the enumeration at the first match.
    return FALSE;
  }
  return TRUE;
}

// A top-level window and all its descendants, which EnumChildWindows walks.
BOOL CALLBACK CountWithDescendants(HWND window, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  EnumChildWindows(window, CountWithDescendants, count);
  return TRUE;
}

}  // namespace

HWND FindThreadWindow(const wchar_t* className, const wchar_t* title) {
  WindowSearch search{className, title, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

int CountThreadWindows() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountWithDescendants, reinterpret_cast<LPARAM>(&count));
  return count;
}

std::wstring TextOf(HWND window) {
  // The extra character leaves room for the terminator; GetWindowTextW returns how many characters
  // it copied, and the resize trims to that.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}
