// The windows of the calling thread: finding one, counting them all.
#pragma once

#include <windows.h>

#include <string>

// A top-level window of this thread with that class and title (either may
// be null): tests run in parallel processes, whose dialogs look alike.
HWND FindThreadWindow(const wchar_t* className, const wchar_t* title);
// The windows of this thread, child windows included.
int CountThreadWindows();
std::wstring TextOf(HWND window);
